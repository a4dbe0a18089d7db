#include "routes/Reachability.h"
#include "routes/SimulatedRoute.h"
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

// "What can a player standing here with this much power still collect":
// the route from standing places along each planet's landing route, with 0
// to 5 boosts left. Read the median with --benchmark_repetitions.
void Actors_ReachableFromHere(benchmark::State& state) {
    std::vector<std::unique_ptr<Planet>> planets;
    struct Ask {
        Planet const* planet;
        Reachability::Place place;
        int power;
    };
    std::vector<Ask> asks;
    for (unsigned int seed : kSeeds) {
        planets.push_back(generated(seed));
        Reachability const route(*planets.back());
        std::size_t n = 0;
        for (Reachability::Step const& step : route.steps()) {
            if (n++ % 8 == 0) {
                asks.push_back({planets.back().get(), step.to, static_cast<int>(n % 6)});
            }
        }
    }
    std::size_t i = 0;
    for (auto _ : state) {
        Ask const& ask = asks[i++ % asks.size()];
        Reachability const here(*ask.planet, ask.place, ask.power);
        benchmark::DoNotOptimize(here.count());
    }
}
BENCHMARK(Actors_ReachableFromHere)->Unit(benchmark::kMillisecond);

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
        start = std::chrono::steady_clock::now();
        SimulatedRoute const route(*planet);
        crystals += route.count();
        route_seconds += seconds_since(start);
    }
    double const n = static_cast<double>(state.iterations());
    state.counters["build_ms"] = 1000 * build_seconds / n;
    state.counters["route_ms"] = 1000 * route_seconds / n;
    state.counters["route_over_build"] = route_seconds / build_seconds;
    state.counters["crystals"] = static_cast<double>(crystals) / n;
}
BENCHMARK(Actors_SimulatedRouteOverPlanetBuild)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
