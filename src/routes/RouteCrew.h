#pragma once

#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// Threads that work the independent pieces of a route beside the thread that
// asks: each piece is a pure function of its index, and its answer goes into
// a slot of its own, so the answers are the same whichever thread works
// which piece, and in whatever order. The threads are started once and wait
// between rounds; they start at the nice value of the thread that builds the
// crew, so the work keeps its place below the frames.
class RouteCrew {
public:
    // The work of a round: piece `index`, on behalf of worker `worker` (0 the
    // asking thread, 1 to helpers() the crew's), so that each worker may keep
    // scratch of its own.
    using Piece = std::function<void(std::size_t index, std::size_t worker)>;

    // With `helpers` threads beside the asking one; none when no thread is
    // to be had (a process limit), which leaves the answers as they are.
    explicit RouteCrew(int helpers);
    ~RouteCrew();
    RouteCrew(RouteCrew const&) = delete;
    RouteCrew& operator=(RouteCrew const&) = delete;

    // Threads beside the asking one.
    std::size_t helpers() const;
    // How many helpers a route worked out beside the frames takes on a
    // machine with `cores` cores it may run on: one core is the frames'.
    static int helpers_for(int cores);
    // The cores this process may run on (0 when unknown).
    static int usable_cores();
    // Works pieces 0 to count - 1 and returns once all are done. What a piece
    // threw is thrown here, once the others are done.
    void run(std::size_t count, Piece const& piece);

private:
    void serve(std::size_t worker);
    void take_pieces(std::size_t worker);

    std::vector<std::thread> threads;
    std::mutex lock;
    std::condition_variable started;
    std::condition_variable finished;
    // The round being worked: its pieces, the next piece to take, and how
    // many workers are still in it.
    Piece const* current = nullptr;
    std::size_t pieces = 0;
    std::size_t next = 0;
    std::size_t busy = 0;
    unsigned long round = 0;
    bool closing = false;
    std::exception_ptr failure;
};
