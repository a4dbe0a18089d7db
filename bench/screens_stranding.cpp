#include "actors/SimulatedRoute.h"
#include "screens/GameState.h"
#include "screens/PlanetScreen.h"
#include "screens/ShipScreen.h"
#include "world/Planet.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <memory>
#include <vector>

// Run from the project root so that content/ holds the real pictures.

namespace {

// A standing place a player might ask for the ship from, and the power left there.
struct Spot {
    PlanetScreen* screen;
    SimulatedRoute::Place place;
    int power;
};

bool standing(Planet const& planet, int column, int row) {
    return Planet::solid(planet.get_tile(column, row).value) &&
           !Planet::solid(planet.get_tile(column, row - 1).value) &&
           !Planet::solid(planet.get_tile(column, row - 2).value);
}

// The first standing place at or below `row` in `column`, if any.
bool floor_below(Planet const& planet, int column, int row, SimulatedRoute::Place& place) {
    for (int r = std::max(row, 2); r < Planet::kRows; ++r) {
        if (standing(planet, column, r)) {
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

double thread_cpu_ms() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return 1000.0 * static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e6;
}

// What the planet screen works out when a player short of the quota chooses
// "Return to ship": whether a crystal is still within reach from where the
// player stands with the power left. The places are the landing place, floors
// on the surface and in caves across the planet, with no, half and full power,
// on several seeds. `median_cpu_ms` is the median thread CPU time of one
// query; `stranded` the share of queries that find nothing.
void Screens_ReachableFromHere(benchmark::State& state) {
    std::vector<std::unique_ptr<PlanetScreen>> screens;
    for (unsigned int seed : {1u, 20240611u, 777u, 31337u}) {
        screens.push_back(std::make_unique<PlanetScreen>(GameState(seed)));
    }
    screens.push_back(std::make_unique<PlanetScreen>(first_planet_of_game(8)));

    std::vector<Spot> spots;
    for (auto const& screen : screens) {
        Planet const& planet = screen->get_planet();
        std::vector<SimulatedRoute::Place> places = {screen->get_route().start()};
        for (int column : {37, 300, 549, 811}) {
            SimulatedRoute::Place place;
            // On the surface, and in the first cave under it.
            if (!floor_below(planet, column, 0, place)) continue;
            places.push_back(place);
            if (floor_below(planet, column, place.row + 8, place)) places.push_back(place);
        }
        for (SimulatedRoute::Place place : places) {
            for (int power : {0, 5, PlanetScreen::kPower}) {
                spots.push_back({screen.get(), place, power});
            }
        }
    }
    // The cave of the stranding example, with the power spent.
    spots.push_back({screens.back().get(), {550, 139}, 0});

    std::vector<double> cpu_ms;
    std::size_t i = 0;
    long stranded = 0;
    for (auto _ : state) {
        Spot const& spot = spots[i++ % spots.size()];
        state.PauseTiming();
        Player& player = spot.screen->get_player();
        player.set_position(Planet::kTileSize * spot.place.column + 8.0,
                            Planet::kTileSize * spot.place.row);
        spot.screen->set_power(spot.power);
        state.ResumeTiming();
        double const start = thread_cpu_ms();
        stranded += spot.screen->stranded() ? 1 : 0;
        cpu_ms.push_back(thread_cpu_ms() - start);
    }
    std::nth_element(cpu_ms.begin(), cpu_ms.begin() + static_cast<long>(cpu_ms.size() / 2),
                     cpu_ms.end());
    state.counters["median_cpu_ms"] = cpu_ms[cpu_ms.size() / 2];
    state.counters["places"] = static_cast<double>(spots.size());
    state.counters["stranded"] =
        benchmark::Counter(static_cast<double>(stranded), benchmark::Counter::kAvgIterations);
}
BENCHMARK(Screens_ReachableFromHere)->Unit(benchmark::kMillisecond);

}  // namespace
