#include "routes/MoveAtlas.h"
#include "routes/Place.h"
#include "routes/SimulatedRoute.h"
#include "screens/GameState.h"
#include "screens/PlanetScreen.h"
#include "screens/ShipScreen.h"
#include "world/Planet.h"

#include "ThreadCpu.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

// Run from the project root so that content/ holds the real pictures.

namespace {

// A standing place a player might ask for the ship from, and the power left there.
struct Spot {
    std::size_t screen;  // and its chart
    SimulatedRoute::Place place;
    int power;
};

// The first standing place at or below `row` in `column`, if any.
bool floor_below(Planet const& planet, int column, int row, SimulatedRoute::Place& place) {
    for (int r = std::max(row, 2); r < Planet::kRows; ++r) {
        if (Place::standing(planet, column, r)) {
            place = {column, r};
            return true;
        }
    }
    return false;
}

// The first planet of game seed 8, where a player who fires every charge near
// the landing place and drops into the cave under column 549 is stranded.
GameState first_planet_of_game(unsigned int game_seed) {
    return ShipScreen(GameState(game_seed)).get_game_state();
}

// What the planet screen works out when a player short of the quota chooses
// "Return to ship": whether a crystal is still within reach from where the
// player stands with the power left. The places are the landing place, floors
// on the surface and in caves across the planet, with no, half and full power,
// on several seeds; every iteration asks from each of them once.
// `median_cpu_ms` is the median thread CPU time of one look on the moves the
// screen charts beside the frames (each look starts from the chart as it was
// drawn), `worst_cpu_ms` the longest of them, `cold_median_cpu_ms` and
// `cold_worst_cpu_ms` the same with nothing charted (the first
// seconds on a planet), `chart_cpu_ms` the mean time a chart takes on the
// route's thread, and `stranded` the share of looks that find nothing.
void Screens_ReachableFromHere(benchmark::State& state) {
    std::vector<std::unique_ptr<PlanetScreen>> screens;
    for (unsigned int seed : {1u, 20240611u, 777u, 31337u}) {
        screens.push_back(std::make_unique<PlanetScreen>(GameState(seed)));
    }
    screens.push_back(std::make_unique<PlanetScreen>(first_planet_of_game(8)));

    std::vector<Spot> spots;
    std::vector<MoveAtlas> charts;
    double chart_ms = 0;
    for (auto const& screen : screens) {
        Planet const& planet = screen->get_planet();
        SimulatedRoute::Place const start = screen->get_route().start();
        std::vector<SimulatedRoute::Place> places = {start};
        for (int column : {37, 300, 549, 811}) {
            SimulatedRoute::Place place;
            // On the surface, and in the first cave under it.
            if (!floor_below(planet, column, 0, place)) continue;
            places.push_back(place);
            if (floor_below(planet, column, place.row + 8, place)) places.push_back(place);
        }
        for (SimulatedRoute::Place place : places) {
            for (int power : {0, 5, PlanetScreen::kPower}) {
                spots.push_back({charts.size(), place, power});
            }
        }
        // The chart the screen draws beside the frames, drawn here to time it.
        charts.emplace_back();
        double const begun = ThreadCpu::ms();
        SimulatedRoute::chart(planet, start, PlanetScreen::kPower, charts.back());
        chart_ms += ThreadCpu::ms() - begun;
    }
    // The cave of the stranding example, with the power spent.
    spots.push_back({screens.size() - 1, {550, 139}, 0});

    std::vector<double> charted_ms;
    std::vector<double> cold_ms;
    long stranded = 0;
    for (auto _ : state) {
        for (Spot const& spot : spots) {
            state.PauseTiming();
            MoveAtlas atlas = charts[spot.screen];
            Planet const& planet = screens[spot.screen]->get_planet();
            state.ResumeTiming();
            double start = ThreadCpu::ms();
            bool const charted =
                SimulatedRoute::reaches_a_crystal(planet, spot.place, spot.power, atlas);
            charted_ms.push_back(ThreadCpu::ms() - start);
            start = ThreadCpu::ms();
            bool const cold = SimulatedRoute::reaches_a_crystal(planet, spot.place, spot.power);
            cold_ms.push_back(ThreadCpu::ms() - start);
            if (charted != cold) state.SkipWithError("the chart changed an answer");
            stranded += charted ? 0 : 1;
        }
    }
    state.counters["median_cpu_ms"] = ThreadCpu::median(charted_ms);
    state.counters["cold_median_cpu_ms"] = ThreadCpu::median(cold_ms);
    // The worst look counts: a frame waits for it.
    state.counters["worst_cpu_ms"] = *std::max_element(charted_ms.begin(), charted_ms.end());
    state.counters["cold_worst_cpu_ms"] = *std::max_element(cold_ms.begin(), cold_ms.end());
    state.counters["chart_cpu_ms"] = chart_ms / static_cast<double>(screens.size());
    state.counters["places"] = static_cast<double>(spots.size());
    state.counters["stranded"] =
        static_cast<double>(stranded) / static_cast<double>(charted_ms.size());
}
BENCHMARK(Screens_ReachableFromHere)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
