#include "routes/FloorExtent.h"
#include "routes/MoveAtlas.h"
#include "routes/Place.h"
#include "routes/SimulatedRoute.h"
#include "world/Planet.h"
#include "world/TileGrid.h"

#include "ThreadCpu.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

namespace {

// Planet seeds 1 to 12, as they come: the route's cost varies with the
// planet's gravity and caves, so one seed says little.
constexpr unsigned int kFirstSeed = 1;
constexpr unsigned int kSeeds = 12;

double seconds_since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The route from the landing place over the whole planet against the planet
// build it follows, seed by seed: `median_over_build` and `worst_over_build`
// are the median and the largest of the seeds' ratios, `crystals` the median
// count. With `helpers` threads beside the one that asks (see RouteCrew):
// run it on as many cores as threads. One iteration: seconds.
void Routes_SimulatedRouteOverPlanetBuild(benchmark::State& state) {
    SimulatedRoute::Limits limits;
    limits.helpers = static_cast<int>(state.range(0));
    std::vector<double> ratios;
    std::vector<double> build_ms;
    std::vector<double> route_ms;
    std::vector<double> crystals;
    for (auto _ : state) {
        for (unsigned int seed = kFirstSeed; seed < kFirstSeed + kSeeds; ++seed) {
            auto start = std::chrono::steady_clock::now();
            auto const planet = std::make_unique<Planet>(seed, Planet::kBuilt);
            double const build = seconds_since(start);
            start = std::chrono::steady_clock::now();
            SimulatedRoute const route(*planet, Place::landing_place(*planet), limits);
            double const solve = seconds_since(start);
            benchmark::DoNotOptimize(route.steps().data());
            ratios.push_back(solve / build);
            build_ms.push_back(1000 * build);
            route_ms.push_back(1000 * solve);
            crystals.push_back(route.count());
        }
    }
    state.counters["median_over_build"] = ThreadCpu::median(ratios);
    state.counters["worst_over_build"] = *std::max_element(ratios.begin(), ratios.end());
    state.counters["build_ms"] = ThreadCpu::median(build_ms);
    state.counters["route_ms"] = ThreadCpu::median(route_ms);
    state.counters["worst_route_ms"] = *std::max_element(route_ms.begin(), route_ms.end());
    state.counters["crystals"] = ThreadCpu::median(crystals);
    state.counters["seeds"] = kSeeds;
}
BENCHMARK(Routes_SimulatedRouteOverPlanetBuild)
    ->ArgName("helpers")
    ->Arg(0)
    ->Arg(1)
    ->Arg(3)
    ->Arg(7)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// The look for a crystal within reach (what the ship asks before it refuses a
// call short of the quota) from standing places all over the planet: every
// standing place of every 64th column, surface and caves, with no, half and
// full power, on the chart a planet screen draws: from its landing place,
// then from every standing place.
// The worst place counts, not the median: `worst_cpu_ms` is the most thread
// CPU time one look took, `median_cpu_ms` the median, `over_2ms` the share of
// looks over 2 ms; the `charted_` ones the same over the looks from floors the
// chart reached (`charted` their share), which read the answers it worked out
// ahead. `chart_cpu_ms` is the CPU time of the three charts, one after the
// other; `taken_worst_cpu_ms` and `taken_median_cpu_ms` those of the first look
// after a crystal is taken, from where it lay; `rechart_` those of working the
// chart's answers out again for the crystals left, and `recharted_worst_cpu_ms`
// the first look after that.
void Routes_LookFromAnyPlace(benchmark::State& state) {
    constexpr int kPower = 10;
    constexpr int kTaken = 6;
    std::vector<std::unique_ptr<Planet>> planets;
    std::vector<MoveAtlas> charts;
    for (unsigned int seed : {1u, 3u, 9u}) {
        planets.push_back(std::make_unique<Planet>(seed, Planet::kBuilt));
    }
    double const charting = ThreadCpu::ms();
    for (auto const& planet : planets) {
        charts.emplace_back();
        SimulatedRoute::chart(*planet, Place::landing_place(*planet), kPower, charts.back());
        SimulatedRoute::chart_planet(*planet, kPower, charts.back());
    }
    double const chart_ms = ThreadCpu::ms() - charting;
    std::vector<double> look_ms;
    std::vector<double> charted_ms;
    for (auto _ : state) {
        for (std::size_t p = 0; p < planets.size(); ++p) {
            Planet const& planet = *planets[p];
            for (int column = 5; column < Planet::kColumns; column += 64) {
                for (int row = 2; row < Planet::kRows; ++row) {
                    if (!Place::standing(planet, column, row)) continue;
                    for (int const power : {0, kPower / 2, kPower}) {
                        state.PauseTiming();
                        MoveAtlas atlas = charts[p];
                        state.ResumeTiming();
                        double const start = ThreadCpu::ms();
                        bool const found =
                            SimulatedRoute::reaches_a_crystal(planet, {column, row}, power, atlas);
                        look_ms.push_back(ThreadCpu::ms() - start);
                        benchmark::DoNotOptimize(found);
                        Place const floor = FloorExtent::of(planet, {column, row}).left;
                        MoveAtlas::Reach const* const reach = charts[p].reach();
                        if (reach != nullptr &&
                            reach->floors.count(TileGrid::node(floor.column, floor.row)) > 0) {
                            charted_ms.push_back(look_ms.back());
                        }
                    }
                }
            }
        }
    }
    auto const over_2ms = [](std::vector<double> const& ms) {
        return static_cast<double>(
                   std::count_if(ms.begin(), ms.end(), [](double one) { return one > 2; })) /
               static_cast<double>(ms.size());
    };
    state.counters["worst_cpu_ms"] = *std::max_element(look_ms.begin(), look_ms.end());
    state.counters["median_cpu_ms"] = ThreadCpu::median(look_ms);
    state.counters["over_2ms"] = over_2ms(look_ms);
    if (!charted_ms.empty()) {
        state.counters["charted_worst_cpu_ms"] =
            *std::max_element(charted_ms.begin(), charted_ms.end());
        state.counters["charted_median_cpu_ms"] = ThreadCpu::median(charted_ms);
        state.counters["charted_over_2ms"] = over_2ms(charted_ms);
    }
    state.counters["charted"] =
        static_cast<double>(charted_ms.size()) / static_cast<double>(look_ms.size());

    // The first look after each crystal a short route from the landing place
    // collects is taken, from where it lay with full power: the answers are
    // worked out again for the crystals left.
    // Then the same once the chart has worked its answers out again for the
    // crystals left, as it does beside the frames after each is taken.
    std::vector<double> taken_ms;
    std::vector<double> rechart_ms;
    std::vector<double> recharted_ms;
    for (std::size_t p = 0; p < planets.size(); ++p) {
        Planet planet = *planets[p];
        MoveAtlas atlas = charts[p];
        MoveAtlas recharted = charts[p];
        SimulatedRoute::Limits limits;
        limits.enough = kTaken;
        SimulatedRoute const route(planet, Place::landing_place(planet), limits);
        for (Place const& crystal : route.crystals()) {
            planet.take_item(Planet::kTileSize * (crystal.column + 0.5),
                             Planet::kTileSize * (crystal.row + 1.0) - 1);
            Place const from{crystal.column, crystal.row + 1};
            double start = ThreadCpu::ms();
            bool found = SimulatedRoute::reaches_a_crystal(planet, from, kPower, atlas);
            taken_ms.push_back(ThreadCpu::ms() - start);
            benchmark::DoNotOptimize(found);
            start = ThreadCpu::ms();
            SimulatedRoute::rechart(planet, kPower, recharted);
            rechart_ms.push_back(ThreadCpu::ms() - start);
            start = ThreadCpu::ms();
            found = SimulatedRoute::reaches_a_crystal(planet, from, kPower, recharted);
            recharted_ms.push_back(ThreadCpu::ms() - start);
            benchmark::DoNotOptimize(found);
        }
    }
    state.counters["taken_worst_cpu_ms"] = *std::max_element(taken_ms.begin(), taken_ms.end());
    state.counters["taken_median_cpu_ms"] = ThreadCpu::median(taken_ms);
    state.counters["rechart_worst_cpu_ms"] =
        *std::max_element(rechart_ms.begin(), rechart_ms.end());
    state.counters["rechart_median_cpu_ms"] = ThreadCpu::median(rechart_ms);
    state.counters["recharted_worst_cpu_ms"] =
        *std::max_element(recharted_ms.begin(), recharted_ms.end());
    state.counters["looks"] = static_cast<double>(look_ms.size());
    state.counters["chart_cpu_ms"] = chart_ms;
}
BENCHMARK(Routes_LookFromAnyPlace)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
