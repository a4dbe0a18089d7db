/*
 * Times building a planet and then working out the simulated route from its landing place, and
 * reports both as separate counters with their ratio. Each iteration builds its planet afresh.
 */
#include "routes/SimulatedRoute.h"
#include "world/Planet.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

namespace {

constexpr unsigned int kSeeds[] = {1u, 2u, 42u, 2024u, 20240611u, 777u, 31337u, 9u};

std::unique_ptr<Planet> generated(unsigned int seed) {
    auto planet = std::make_unique<Planet>(seed);
    planet->generate_lore();
    planet->generate();
    return planet;
}

double seconds_since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The route on simulated moves against the planet build it follows, on the
// quickest of the seeds: seconds an iteration, so one each.
void Actors_SimulatedRouteOverPlanetBuild(benchmark::State& state) {
    double build_seconds = 0;
    double route_seconds = 0;
    long crystals = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        auto planet = generated(kSeeds[0]);
        build_seconds += seconds_since(start);
        // Restarted so the build stays out of the route's time; finding the landing place falls
        // inside it.
        start = std::chrono::steady_clock::now();
        SimulatedRoute const route(*planet, Place::landing_place(*planet), {});
        crystals += route.count();
        // Read before the route and planet are destroyed, so their teardown enters neither sum.
        route_seconds += seconds_since(start);
    }
    double const n = static_cast<double>(state.iterations());
    state.counters["build_ms"] = 1000 * build_seconds / n;
    state.counters["route_ms"] = 1000 * route_seconds / n;
    // A ratio of sums, not a mean of ratios: builds of 1 s and 3 s with routes of 2 s and 3 s
    // would give 5 / 4 = 1.25, not 1.5.
    state.counters["route_over_build"] = route_seconds / build_seconds;
    state.counters["crystals"] = static_cast<double>(crystals) / n;
}
BENCHMARK(Actors_SimulatedRouteOverPlanetBuild)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
