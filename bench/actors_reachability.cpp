#include "actors/Reachability.h"
#include "world/Planet.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

namespace {

constexpr unsigned int kSeeds[] = {1u, 2u, 42u, 2024u, 20240611u, 777u, 31337u, 9u};

std::unique_ptr<Planet> generated(unsigned int seed) {
    auto planet = std::make_unique<Planet>(seed);
    planet->generate_lore();
    planet->generate();
    return planet;
}

// The route from the landing place, on planets built beforehand.
void Actors_Reachability(benchmark::State& state) {
    std::vector<std::unique_ptr<Planet>> planets;
    for (unsigned int seed : kSeeds) planets.push_back(generated(seed));
    std::size_t i = 0;
    long crystals = 0;
    for (auto _ : state) {
        Reachability const route(*planets[i++ % planets.size()]);
        crystals += route.count();
        benchmark::DoNotOptimize(route.steps().data());
    }
    state.counters["crystals"] =
        benchmark::Counter(static_cast<double>(crystals), benchmark::Counter::kAvgIterations);
}
BENCHMARK(Actors_Reachability)->Unit(benchmark::kMillisecond);

double seconds_since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// A planet's build and its route, timed side by side on the same seeds.
void Actors_ReachabilityOverPlanetBuild(benchmark::State& state) {
    double build_seconds = 0;
    double route_seconds = 0;
    std::size_t i = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        auto planet = generated(kSeeds[i++ % (sizeof(kSeeds) / sizeof(kSeeds[0]))]);
        build_seconds += seconds_since(start);
        start = std::chrono::steady_clock::now();
        Reachability const route(*planet);
        benchmark::DoNotOptimize(route.steps().data());
        route_seconds += seconds_since(start);
    }
    double const n = static_cast<double>(state.iterations());
    state.counters["build_ms"] = 1000 * build_seconds / n;
    state.counters["route_ms"] = 1000 * route_seconds / n;
    state.counters["route_over_build"] = route_seconds / build_seconds;
}
BENCHMARK(Actors_ReachabilityOverPlanetBuild)->Unit(benchmark::kMillisecond);

}  // namespace
