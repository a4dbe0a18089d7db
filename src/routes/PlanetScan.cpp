/*
 * Chooses the next planet by building numbered candidates, routing those the rule wants routed,
 * and letting the rule keep the best. The same steps serve a direct call and a background worker,
 * which hands its choice over through a promise. A pause raises a flag that the route in hand
 * watches, and the worker then scans that candidate again, so timing does not alter the result.
 * The mutex guards the paused state, while atomics carry the signals into a running scan.
 */
#include "routes/PlanetScan.h"

#include "routes/Place.h"
#include "routes/RouteCrew.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <exception>
#include <system_error>
#include <utility>

unsigned int PlanetScan::candidate_seed(unsigned int value, int candidate) {
    if (candidate == 0) return value;
    // A 64-bit finaliser (splitmix64's) of the value and the candidate: every
    // bit of both reaches every bit of the seed, so neighbouring candidates
    // are unrelated planets.
    std::uint64_t z =
        (static_cast<std::uint64_t>(value) << 32) | static_cast<std::uint32_t>(candidate);
    // Unsigned 64-bit arithmetic wraps by definition, so a value and candidate give the same seed
    // on every platform. Changing a constant or a shift changes which planets are found.
    z += 0x9E3779B97F4A7C15ULL;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    z ^= z >> 31;
    return static_cast<unsigned int>(z >> 32);
}

SimulatedRoute PlanetScan::route(Planet const& planet, int ask, std::atomic<bool> const* stop) {
    SimulatedRoute::Limits limits;
    limits.enough = ask;
    limits.stop = stop;
    limits.helpers = RouteCrew::helpers_for(RouteCrew::usable_cores());
    return SimulatedRoute(planet, Place::landing_place(planet), limits);
}

// The rule is only read here, so several candidates can be worked out against it at once. On
// false, `tried` may hold a route that was cut short and must not reach keep().
bool PlanetScan::scan_candidate(unsigned int value, int ask, int k, ScanRule const& rule,
                                Choice& tried, std::atomic<bool> const* stop) {
    tried = Choice();
    tried.value = value;
    tried.candidate = k;
    tried.seed = candidate_seed(value, k);
    tried.planet = std::make_unique<Planet>(tried.seed, Planet::kBuilt);
    tried.crystals = static_cast<int>(Place::crystal_nodes(*tried.planet).size());
    if (rule.needs_route(tried.crystals)) {
        tried.route = route(*tried.planet, ask, stop);
        tried.routed = true;
    }
    return stop == nullptr || !stop->load();
}

bool PlanetScan::keep(Choice&& tried, ScanRule& rule, Choice& best) {
    // The count has to be read before `tried` is moved from. An unrouted candidate passes
    // kUnrouted, so that the rule does not take its empty route for a real result.
    int const count = tried.routed ? tried.route.count() : ScanRule::kUnrouted;
    if (rule.take(tried.crystals, count)) best = std::move(tried);
    return rule.next() == ScanRule::kDone;
}

PlanetScan::Choice PlanetScan::choose(unsigned int value, int ask, int floor, int candidates,
                                      std::atomic<bool> const* stop) {
    ScanRule rule(ask, floor, candidates);
    Choice best;
    while (rule.next() != ScanRule::kDone) {
        Choice tried;
        if (!scan_candidate(value, ask, rule.next(), rule, tried, stop)) break;
        keep(std::move(tried), rule, best);
    }
    best.value = value;
    return best;
}

// `promise` is declared before `result`, so it exists when its future is taken. The thread starts
// in the body, when every member it uses has been constructed.
PlanetScan::PlanetScan(unsigned int value, int ask, int floor, int candidates)
    : value_(value), ask_(ask), floor_(floor), result(promise.get_future()) {
    try {
        worker = std::thread([this, candidates] {
            // On Linux a thread's nice value is its own; raising it needs no privilege.
            setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), kNice);
            run(candidates);
        });
    } catch (std::system_error const&) {
        // No thread to be had: the same choice, made here.
        run(candidates);
    }
}

// Whatever is thrown goes into the promise and comes out of take(). A stop returns with no value
// set, as only the destructor asks for it.
void PlanetScan::run(int candidates) noexcept {
    try {
        ScanRule rule(ask_, floor_, candidates);
        Choice best;
        while (rule.next() != ScanRule::kDone) {
            unsigned int seen = 0;
            {
                std::unique_lock<std::mutex> lock(mutex);
                resumed.wait(lock, [this] { return !paused || stop.load(); });
                if (stop.load()) return;
                // Read under the lock, so a later pause must change the count. A pause and resume
                // within one scan can leave `interrupt` clear again, but a count going from 3 to 4
                // still gives the cut-short route away.
                seen = pauses.load();
            }
            Choice tried;
            // A pause while it was in hand: the same candidate again.
            if (!scan_candidate(value_, ask_, rule.next(), rule, tried, &interrupt) ||
                pauses.load() != seen)
                continue;
            keep(std::move(tried), rule, best);
        }
        best.value = value_;
        promise.set_value(std::move(best));
    } catch (...) {
        promise.set_exception(std::current_exception());
    }
}

PlanetScan::~PlanetScan() {
    {
        // Setting the flags under the mutex keeps the worker from testing them and then falling
        // asleep after the notification has gone out. The join must finish before the members are
        // destroyed.
        std::lock_guard<std::mutex> const lock(mutex);
        stop.store(true);
        interrupt.store(true);
    }
    resumed.notify_all();
    if (worker.joinable()) worker.join();
}

// Returns without waiting for the worker to step aside. Pauses do not nest: a second one does
// nothing, and a single resume() ends them.
void PlanetScan::pause() {
    std::lock_guard<std::mutex> const lock(mutex);
    if (paused) return;
    paused = true;
    pauses.fetch_add(1);
    interrupt.store(true);
}

void PlanetScan::resume() {
    {
        std::lock_guard<std::mutex> const lock(mutex);
        if (!paused) return;
        paused = false;
        // Once stopping, the interrupt stays raised, or a route in hand would run on and hold up
        // the join.
        if (!stop.load()) interrupt.store(false);
    }
    resumed.notify_all();
}

unsigned int PlanetScan::value() const { return value_; }

int PlanetScan::ask() const { return ask_; }

int PlanetScan::floor() const { return floor_; }

bool PlanetScan::ready() const {
    // A wait of zero only polls, and a stored exception counts as ready too. It must not be called
    // after take(), which leaves the future without a state.
    return result.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

PlanetScan::Choice PlanetScan::take() { return result.get(); }
