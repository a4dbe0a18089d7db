#include "routes/BackgroundRoute.h"

#include "routes/Place.h"
#include "routes/SimulatedRoute.h"
#include "world/Item.h"
#include "world/Planet.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

// The looks beside the frames answer as a search of their own does, however
// far the chart has got: asked at once after each crystal is taken (while
// the chart works its answers out again, or has not yet begun), and asked
// again once it has had time.
TEST(BackgroundRoute, LooksAnswerAsTheSearchWhileTheChartKeepsUp) {
    constexpr int kPower = 2;
    auto const built = std::make_unique<Planet>(3u, Planet::kBuilt);
    Planet& planet = *built;
    Place const landing = Place::landing_place(planet);
    SimulatedRoute::Limits limits;
    limits.enough = 4;
    SimulatedRoute const route(planet, landing, limits);
    ASSERT_GE(route.count(), 2);

    auto const owner = std::make_unique<BackgroundRoute>(planet, landing, 3, kPower);
    BackgroundRoute& background = *owner;
    int found = 0;
    int looks = 0;
    for (std::size_t taken = 0; taken < route.crystals().size(); ++taken) {
        Place const crystal = route.crystals()[taken];
        planet.take_item(Planet::kTileSize * (crystal.column + 0.5),
                         Planet::kTileSize * (crystal.row + 1.0) - 1);
        background.taken(planet.items);
        std::vector<Place> const places = {{crystal.column, crystal.row + 1}, landing};
        for (int pass = 0; pass < 2; ++pass) {
            if (pass > 0) {
                while (!background.charted_ready()) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
                }
            }
            for (Place const& place : places) {
                for (int const power : {0, kPower}) {
                    SCOPED_TRACE("taken " + std::to_string(taken) + ", pass " +
                                 std::to_string(pass) + ", " + std::to_string(place.column) + "," +
                                 std::to_string(place.row) + " with power " +
                                 std::to_string(power));
                    background.ask_stranded(place, power, planet.items);
                    bool const stranded = background.wait_stranded();
                    bool const reaches = SimulatedRoute::reaches_a_crystal(planet, place, power);
                    EXPECT_EQ(stranded, !reaches);
                    found += reaches ? 1 : 0;
                    ++looks;
                }
            }
        }
    }
    // Both answers are met.
    EXPECT_GT(found, 0);
    EXPECT_LT(found, looks);
}

}  // namespace
