#include "routes/PlanetScan.h"

#include "actors/PlayerCommands.h"
#include "routes/Reachability.h"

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
    z += 0x9E3779B97F4A7C15ULL;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    z ^= z >> 31;
    return static_cast<unsigned int>(z >> 32);
}

std::unique_ptr<Planet> PlanetScan::build(unsigned int seed) {
    auto planet = std::make_unique<Planet>(seed);
    planet->generate_lore();
    planet->generate();
    return planet;
}

SimulatedRoute::Place PlanetScan::landing(Planet const& planet) {
    return Reachability::landing_place(planet, PlayerCommands::kLandingX,
                                       PlayerCommands::kLandingY);
}

SimulatedRoute PlanetScan::route(Planet const& planet, int ask, std::atomic<bool> const* stop) {
    SimulatedRoute::Limits limits;
    limits.enough = ask;
    limits.stop = stop;
    return SimulatedRoute(planet, landing(planet), limits);
}

PlanetScan::Choice PlanetScan::choose(unsigned int value, int ask, int candidates,
                                      std::atomic<bool> const* stop) {
    Choice best;
    best.value = value;
    for (int k = 0; k < std::max(candidates, 1); ++k) {
        if (k > 0 && stop != nullptr && stop->load(std::memory_order_relaxed)) break;
        Choice next;
        next.value = value;
        next.candidate = k;
        next.seed = candidate_seed(value, k);
        next.planet = build(next.seed);
        next.route = route(*next.planet, ask, stop);
        bool const better = !best.planet || next.route.count() > best.route.count();
        if (better) best = std::move(next);
        if (best.route.count() >= ask) break;
    }
    return best;
}

PlanetScan::PlanetScan(unsigned int value, int ask, int candidates) : result(promise.get_future()) {
    auto const scan = [this, value, ask, candidates] {
        try {
            promise.set_value(choose(value, ask, candidates, &stop));
        } catch (...) {
            promise.set_exception(std::current_exception());
        }
    };
    try {
        worker = std::thread([scan] {
            // On Linux a thread's nice value is its own; raising it needs no privilege.
            setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), kNice);
            scan();
        });
    } catch (std::system_error const&) {
        // No thread to be had: the same choice, made here.
        scan();
    }
}

PlanetScan::~PlanetScan() {
    stop.store(true, std::memory_order_relaxed);
    if (worker.joinable()) worker.join();
}

bool PlanetScan::ready() const {
    return result.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

PlanetScan::Choice PlanetScan::take() { return result.get(); }
