#include "ScreenRig.h"

#include "screens/PlanetScreen.h"
#include "support/TileRows.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using Button = Input::Button;

namespace {

// A planet of solid rock with a shaft open to the sky over the landing place:
// columns 500..523 are open down to a floor on row 100, between walls a
// hundred tiles high. `reachable` crystals lie on that floor; one more lies in
// a sealed cave.
void stage_shaft(PlanetScreen& screen, int reachable) {
    Planet& planet = screen.get_planet();
    for (int row = 0; row < Planet::kRows; ++row) {
        for (int column = 0; column < Planet::kColumns; ++column) {
            planet.set_tile(column, row, Planet::Tile::Rock);
        }
    }
    lay_rows(planet, std::vector<std::string>(100, std::string(24, '.')), 500, 0);
    lay_rows(planet, {"...", "...", "..."}, 600, 150);
    planet.items.clear();
    for (int i = 0; i < reachable; ++i) {
        planet.items.emplace_back(Item::Type::Crystal, 16 * (502 + 7 * i) + 8, 16 * 100, 0);
    }
    planet.items.emplace_back(Item::Type::Crystal, 16 * 601 + 8, 16 * 153, 0);
    screen.plan_route();
}

class QuotaTest : public ::testing::Test {
protected:
    ScreenRig rig;

    std::unique_ptr<PlanetScreen> visit(int planets_cleared, int reachable) {
        GameState state(20240611u);
        state.planets_cleared = planets_cleared;
        auto screen = std::make_unique<PlanetScreen>(state);
        stage_shaft(*screen, reachable);
        return screen;
    }

    void call_ship(PlanetScreen& screen) {
        screen.update(rig.frame({Button::Start}), *rig.audio, 16);
        screen.update(rig.frame({Button::Down}), *rig.audio, 16);
        screen.update(rig.frame({Button::Start}), *rig.audio, 16);
    }
};

TEST_F(QuotaTest, AsksForNoMoreThanOneRouteCollects) {
    auto screen = visit(3, 3);
    ASSERT_EQ(screen->get_game_state().required_crystals(), 5);
    EXPECT_EQ(screen->get_route().count(), 3);
    EXPECT_EQ(screen->get_quota(), 3);

    collect_crystals(*screen, rig, 2);
    call_ship(*screen);
    EXPECT_EQ(screen->get_state(), PlanetScreen::Exploring);
    EXPECT_EQ(screen->get_hint(), "I need 3 crystals before I can head back.");

    collect_crystals(*screen, rig, 1);
    ASSERT_EQ(screen->get_collected(), 3);
    call_ship(*screen);
    EXPECT_EQ(screen->get_state(), PlanetScreen::Teleporting);
    EXPECT_EQ(rig.audio->times_played("teleport.wav"), 1u);
}

TEST_F(QuotaTest, AQuotaOfOneKeepsTheComputersWords) {
    auto screen = visit(3, 1);
    EXPECT_EQ(screen->get_quota(), 1);
    call_ship(*screen);
    EXPECT_EQ(screen->get_hint(), "The computer said I need to find some crystals.");
}

TEST_F(QuotaTest, AsksForTheRequirementWhenTheRouteHoldsMore) {
    auto screen = visit(1, 3);
    EXPECT_EQ(screen->get_quota(), 2);
    call_ship(*screen);
    EXPECT_EQ(screen->get_hint(), "I need 2 crystals before I can head back.");
}

TEST_F(QuotaTest, WithNothingWithinReachTheShipComesAtOnce) {
    auto screen = visit(0, 0);
    EXPECT_EQ(screen->get_route().count(), 0);
    EXPECT_EQ(screen->get_quota(), 0);
    call_ship(*screen);
    EXPECT_EQ(screen->get_state(), PlanetScreen::Teleporting);
    EXPECT_EQ(rig.audio->times_played("nope.wav"), 0u);
}

}  // namespace
