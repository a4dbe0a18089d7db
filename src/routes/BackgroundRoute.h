#pragma once

#include "routes/MoveAtlas.h"
#include "routes/SimulatedRoute.h"
#include "world/Planet.h"

#include <atomic>
#include <future>
#include <optional>
#include <thread>

// A planet's route, worked out on a thread of its own so that no frame waits
// for it until its answer is needed. It works on its own copy of the planet
// as it was handed over, so what the player takes or changes afterwards never
// reaches it, and the answer is the same whenever it is read. Destroying it
// stops the work and waits only for the current standing place to finish.
// Once the route is known it goes on to chart the planet's moves (see
// SimulatedRoute::chart), if asked to, for the looks for a crystal within
// reach that come later.
// Holds a whole planet, so it lives inside an owner on the heap.
class BackgroundRoute {
public:
    // Starts on the route from `start` on a copy of `planet`, firing at most
    // SimulatedRoute::kMaxBoosts boosts, worked out until it collects
    // `enough` crystals (see SimulatedRoute::Limits).
    // Then it charts the moves from `start` with `power` boosts, if any.
    BackgroundRoute(Planet const& planet, SimulatedRoute::Place start,
                    int enough = SimulatedRoute::kEveryPlace, int power = 0);
    // The same work on the same planet: the route and the chart, if they are
    // known, else worked out anew on a thread of the copy's own.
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
    // Whether the chart is done (or given up).
    bool charted_ready() const;
    // The chart of the planet's moves, once it is done and the first time
    // it is asked for; else none. Never waits.
    std::optional<MoveAtlas> take_chart();

private:
    // The worker thread's nice value, from 0 (the frames') to 19 (the least share).
    static constexpr int kNice = 10;

    void begin();
    void work(bool charting) noexcept;

    Planet const planet;
    SimulatedRoute::Place const start;
    int const enough;
    int const power;
    std::atomic<bool> stop{false};
    // Written by the worker before it sets `done`; read only after `finished`.
    SimulatedRoute route;
    std::promise<void> done;
    std::shared_future<void> const finished;
    // Written by the worker before it sets `drawn`; read only after `charted`.
    std::optional<MoveAtlas> chart;
    std::promise<void> drawn;
    std::shared_future<void> const charted;
    // Last, so that it starts once everything it reads is built.
    std::thread worker;
};
