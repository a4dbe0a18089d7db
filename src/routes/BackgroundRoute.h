#pragma once

#include "routes/MoveAtlas.h"
#include "routes/SimulatedRoute.h"
#include "world/Item.h"
#include "world/Planet.h"

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

// A planet's route, worked out on a thread of its own so that no frame waits
// for it until its answer is needed. It works on its own copy of the planet
// as it was handed over, so what the player takes or changes afterwards never
// reaches it, and the answer is the same whenever it is read. Destroying it
// stops the work and waits only for the standing places and moves its
// threads are flying (see RouteCrew) to finish.
// Once the route is known it goes on to chart the planet's moves (see
// SimulatedRoute::chart), if asked to, for the looks for a crystal within
// reach that come later: from the start, then from every standing place,
// and again whenever crystals are taken, so that a look only reads its answer.
// A look (ask_stranded) runs on a thread of its own at the frames' priority,
// since someone waits for it, and the chart pauses meanwhile: at most one of
// them keeps a core busy. Both fly into one atlas, which only makes either
// quicker, never changes an answer.
// Holds a whole planet, so it lives inside an owner on the heap.
class BackgroundRoute {
public:
    // Starts on the route from `start` on a copy of `planet`, firing at most
    // SimulatedRoute::kMaxBoosts boosts, worked out until it collects
    // `enough` crystals (see SimulatedRoute::Limits).
    // Then it charts the moves from `start` with `power` boosts, if any.
    BackgroundRoute(Planet const& planet, SimulatedRoute::Place start,
                    int enough = SimulatedRoute::kEveryPlace, int power = 0);
    // The route from `start` already worked out (by the ship's scan, on this
    // planet as built): only the chart is left to do.
    BackgroundRoute(Planet const& planet, SimulatedRoute::Place start, SimulatedRoute known,
                    int power);
    // The same work on the same planet: the route, if it is known, else
    // worked out anew on a thread of the copy's own; the chart anew.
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
    // Whether the chart from the start is done (or given up). The chart
    // from every other standing place goes on after it, with a smaller
    // share of the machine.
    bool charted_ready() const;

    // Starts the look for a crystal within reach from `place` with `power`
    // boosts left, on the planet as handed over with only `items` lying on
    // it, in place of any look still going on.
    void ask_stranded(SimulatedRoute::Place place, int power, std::vector<Item> items);
    // The answer to the look last asked for, once known: true when no
    // crystal is within reach. Never waits.
    std::optional<bool> stranded_answer() const;
    // The same, waiting for it.
    bool wait_stranded();
    // Tells the chart that the planet now holds only `items` (crystals were
    // taken): once it is done, it works its answers out again for those
    // left, so that a later look only reads them.
    void taken(std::vector<Item> items);

private:
    // The chart thread's nice value, from 0 (the frames') to 19 (the least share).
    static constexpr int kNice = 10;
    // Its nice value once the chart from the start is done, for the chart
    // from everywhere else: a seventh of the share of work at kNice (weights
    // 110 and 15 in Linux's table).
    static constexpr int kRestNice = 19;

    void begin();
    void work(bool charting) noexcept;
    void draw_chart();
    void keep_up();
    template <typename Work>
    bool until_done(Work const& work);
    void look(SimulatedRoute::Place place, int power, std::vector<Item> const& items) noexcept;
    void end_look();
    std::unique_ptr<Planet> with_items(std::vector<Item> items) const;

    Planet const planet;
    SimulatedRoute::Place const start;
    int const enough;
    int const power;
    std::atomic<bool> stop{false};
    // Written by the worker before it sets `done`; read only after `finished`.
    SimulatedRoute route;
    std::promise<void> done;
    std::shared_future<void> const finished;
    std::atomic<bool> charted{false};

    // The moves flown so far, by the chart or a look: whoever holds `flying`.
    MoveAtlas atlas;
    std::mutex flying;
    // Looks going on, and the chart's stop: set while any is, or when stopping.
    std::mutex asking;
    std::condition_variable looked;
    int looks = 0;
    // The items last told, until the chart takes them up.
    std::optional<std::vector<Item>> latest;
    std::atomic<bool> chart_stop{false};

    // The look last asked for: its answer, once `answered`; and its own stop.
    std::atomic<bool> look_stop{false};
    std::atomic<bool> answered{false};
    bool stranded = false;
    std::thread looker;

    // Last, so that it starts once everything it reads is built.
    std::thread worker;
};
