#pragma once

#include "routes/ScanRule.h"
#include "routes/SimulatedRoute.h"
#include "world/Planet.h"

#include <atomic>
#include <condition_variable>
#include <future>
#include <memory>
#include <mutex>
#include <thread>

// The ship's scan for the next planet. The game draws one value for it;
// that value is candidate 0's seed, and candidate k's is a fixed mix of the
// value and k, so the scan draws nothing more. The ship lands on the first
// candidate whose route from the landing place collects the crystals asked
// for. If none of them does, on the one that collects fewest among those
// that collect at least the floor (the quota of the planet before), else on
// the one that collects most (see ScanRule, which also says which candidates
// need no route). The choice is a pure function of the value, the ask and
// the floor, worked out on a thread of its own beside the frames.
class PlanetScan {
public:
    // Candidates scanned at most. A candidate whose route meets the ask costs
    // its build (15 ms) and part of a route; one that does not, its build and
    // a whole route, about 1 s of one core, unless it holds too few crystals
    // to matter (see ScanRule). From the twentieth planet on few meet the
    // ask, so a scan there goes through many. Over game seeds 7001-7005 (25
    // planets each) a scan took 39 s of one core a planet on average, 150 s
    // on planets 21-25 and 348 s at most (with 128 candidates all routed: 40,
    // 150 and 252 s), and the quota fell 0.6 times a game (1.4 with 128). In
    // simulated games on the routes of 3489 real candidates it falls 0.90
    // times in 25 planets with 384, 1.07 with 256, 1.39 with 128 and 2.6 with
    // 32. The scan begins on the planet before, once its chart is done, and
    // the 145 or more crystals such a planet asks for take a player far
    // longer to collect.
    static constexpr int kCandidates = 384;

    struct Choice {
        // The value drawn, and which candidate was taken.
        unsigned int value = 0;
        int candidate = 0;
        unsigned int seed = 0;
        // The crystals lying on it, and whether it was routed.
        int crystals = 0;
        bool routed = false;
        // Built and generated, as a planet screen would build it.
        std::unique_ptr<Planet> planet;
        // From the landing place, worked out until it collects the ask; none
        // when not routed.
        SimulatedRoute route;
    };

    // Candidate k's seed; candidate 0's is the value itself.
    static unsigned int candidate_seed(unsigned int value, int candidate);
    // The route of the quota from the landing place: worked out until it
    // collects `ask` crystals. Gives up, with no route, when `stop` is set.
    static SimulatedRoute route(Planet const& planet, int ask,
                                std::atomic<bool> const* stop = nullptr);
    // The choice, worked out here. `stop` gives up with candidate 0 unrouted.
    static Choice choose(unsigned int value, int ask, int floor, int candidates = kCandidates,
                         std::atomic<bool> const* stop = nullptr);
    // The steps of choose(), for a caller that works candidates out its own
    // way (several at once while `rule` takes them in order): builds
    // candidate k into `tried` and routes it if the rule needs it, false when
    // `stop` was set meanwhile; then hands what it came to to the rule,
    // keeping in `best` the one the rule takes. Whether the choice is made.
    static bool scan_candidate(unsigned int value, int ask, int k, ScanRule const& rule,
                               Choice& tried, std::atomic<bool> const* stop = nullptr);
    static bool keep(Choice&& tried, ScanRule& rule, Choice& best);

    // Starts the scan on a thread of its own.
    PlanetScan(unsigned int value, int ask, int floor, int candidates = kCandidates);
    // Stops the scan, waiting only for the candidate's build or standing place in hand.
    ~PlanetScan();
    PlanetScan(PlanetScan const&) = delete;
    PlanetScan& operator=(PlanetScan const&) = delete;

    unsigned int value() const;
    int ask() const;
    int floor() const;
    bool ready() const;
    // The choice, waiting for it; once. Rethrows what the scan threw.
    Choice take();
    // Steps aside for work someone waits for: the candidate in hand is given
    // up and scanned again from its start on resume(). Never changes the choice.
    void pause();
    void resume();

private:
    // Below the frames, as the planet screen's chart.
    static constexpr int kNice = 10;

    void run(int candidates) noexcept;

    unsigned int const value_;
    int const ask_;
    int const floor_;
    std::atomic<bool> stop{false};
    // Set while paused or stopping: what the route in hand watches.
    std::atomic<bool> interrupt{false};
    std::atomic<unsigned int> pauses{0};
    std::mutex mutex;
    std::condition_variable resumed;
    bool paused = false;
    std::promise<Choice> promise;
    std::future<Choice> result;
    std::thread worker;
};
