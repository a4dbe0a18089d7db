#pragma once

#include "actors/SimulatedRoute.h"
#include "world/Planet.h"

#include <atomic>
#include <future>
#include <thread>

// A planet's route, worked out on a thread of its own so that no frame waits
// for it until its answer is needed. It works on its own copy of the planet
// as it was handed over, so what the player takes or changes afterwards never
// reaches it, and the answer is the same whenever it is read. Destroying it
// stops the work and waits only for the current standing place to finish.
// Holds a whole planet, so it lives inside an owner on the heap.
class BackgroundRoute {
public:
    // Starts on the route from `start` on a copy of `planet`, firing at most
    // SimulatedRoute::kMaxBoosts boosts, worked out until it collects
    // `enough` crystals (see SimulatedRoute::Limits).
    BackgroundRoute(Planet const& planet, SimulatedRoute::Place start,
                    int enough = SimulatedRoute::kEveryPlace);
    // The same work on the same planet: the route, if it is known, else
    // worked out anew on a thread of the copy's own.
    BackgroundRoute(BackgroundRoute const& other);
    ~BackgroundRoute();
    BackgroundRoute& operator=(BackgroundRoute const&) = delete;
    BackgroundRoute(BackgroundRoute&&) = delete;
    BackgroundRoute& operator=(BackgroundRoute&&) = delete;

    // The route, once worked out; waits for it until then. Rethrows what the
    // work threw (running out of memory).
    SimulatedRoute const& get() const;
    // Whether get() would return at once.
    bool ready() const;

private:
    // The worker thread's nice value, from 0 (the frames') to 19 (the least share).
    static constexpr int kNice = 10;

    void begin();
    void work() noexcept;

    Planet const planet;
    SimulatedRoute::Place const start;
    int const enough;
    std::atomic<bool> stop{false};
    // Written by the worker before it sets `done`; read only after `finished`.
    SimulatedRoute route;
    std::promise<void> done;
    std::shared_future<void> const finished;
    // Last, so that it starts once everything it reads is built.
    std::thread worker;
};
