#pragma once

#include "routes/SimulatedRoute.h"
#include "world/Planet.h"

#include <atomic>
#include <future>
#include <memory>
#include <thread>

// The ship's scan for the next planet. The game draws one value for it;
// that value is candidate 0's seed, and candidate k's is a fixed mix of the
// value and k, so the scan draws nothing more. The ship lands on the first
// candidate whose route from the landing place collects the crystals asked
// for; if none of them does, on the one whose route collects most (the
// first of those), so the ask a planet makes falls only when no candidate
// keeps it. The choice is a pure function of the value and the ask,
// worked out on a thread of its own beside the frames.
class PlanetScan {
public:
    // Candidates scanned at most. A candidate whose route meets the ask costs
    // its build and part of a route; one that does not, its build and a whole
    // route, about 1.7 s on one core (median over 90 planet seeds, 6 s at
    // worst). The ship gives the scan at least 5 s (the warp, the message,
    // the fade) and usually 10 s or more, so 6 candidates that all miss take
    // about the time it gives; a quicker route model lets this grow.
    static constexpr int kCandidates = 6;

    struct Choice {
        // The value drawn, and which candidate was taken.
        unsigned int value = 0;
        int candidate = 0;
        unsigned int seed = 0;
        // Built and generated, as a planet screen would build it.
        std::unique_ptr<Planet> planet;
        // From the landing place, worked out until it collects the ask.
        SimulatedRoute route;
    };

    // Candidate k's seed; candidate 0's is the value itself.
    static unsigned int candidate_seed(unsigned int value, int candidate);
    // The planet of a seed as the planet screen builds it: lore, then generation.
    static std::unique_ptr<Planet> build(unsigned int seed);
    // The standing place a player dropped on `planet` lands on.
    static SimulatedRoute::Place landing(Planet const& planet);
    // The route of the quota from the landing place: worked out until it
    // collects `ask` crystals. Gives up, with no route, when `stop` is set.
    static SimulatedRoute route(Planet const& planet, int ask,
                                std::atomic<bool> const* stop = nullptr);
    // The choice, worked out here. `stop` gives up with candidate 0 unrouted.
    static Choice choose(unsigned int value, int ask, int candidates = kCandidates,
                         std::atomic<bool> const* stop = nullptr);

    // Starts the scan on a thread of its own.
    PlanetScan(unsigned int value, int ask, int candidates = kCandidates);
    // Stops the scan, waiting only for the candidate's build or standing place in hand.
    ~PlanetScan();
    PlanetScan(PlanetScan const&) = delete;
    PlanetScan& operator=(PlanetScan const&) = delete;

    bool ready() const;
    // The choice, waiting for it; once. Rethrows what the scan threw.
    Choice take();

private:
    // Below the frames, as the planet screen's chart.
    static constexpr int kNice = 10;

    std::atomic<bool> stop{false};
    std::promise<Choice> promise;
    std::future<Choice> result;
    std::thread worker;
};
