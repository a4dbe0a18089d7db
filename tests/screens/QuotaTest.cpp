#include "ScreenRig.h"

#include "engine/Game.h"
#include "engine/Hasher.h"
#include "screens/PlanetScreen.h"
#include "screens/ShipScreen.h"
#include "screens/TitleScreen.h"
#include "support/PlanetBound.h"
#include "support/TileRows.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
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

    // As the shell plays it: the last Start waits until the screen is ready,
    // its answer worked out beside the frames.
    void call_ship(PlanetScreen& screen) {
        screen.update(rig.frame({Button::Start}), *rig.audio, 16);
        EXPECT_TRUE(screen.ready());
        screen.update(rig.frame({Button::Down}), *rig.audio, 16);
        for (int wait = 0; wait < 60000 && !screen.ready(); ++wait)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        EXPECT_TRUE(screen.ready());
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

// The quota said is enough: with it collected the ship comes at once, even
// with a crystal the route did not count still within reach.
TEST_F(QuotaTest, ACollectedQuotaIsEnoughWhateverIsStillWithinReach) {
    auto screen = visit(3, 3);
    ASSERT_EQ(screen->get_quota(), 3);
    screen->get_planet().items.emplace_back(Item::Type::Crystal, 16 * 521 + 8, 16 * 100, 0);
    collect_crystals(*screen, rig, 3);
    ASSERT_EQ(screen->get_collected(), 3);
    ASSERT_GT(screen->reachable_from_here(), 0);
    call_ship(*screen);
    EXPECT_EQ(screen->get_state(), PlanetScreen::Teleporting);
    EXPECT_EQ(rig.audio->times_played("nope.wav"), 0u);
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

// The route is worked out beside the frames, but the quota and the refusal
// read the whole of it however far it has got when they are first asked for:
// at once after the screen is built, or once it is done.
TEST_F(QuotaTest, TheQuotaAndTheRefusalAreTheSameWhenTheyAskBeforeTheRouteIsDone) {
    enum class Ask { QuotaAtOnce, RefusalAtOnce, CopyAtOnce, AfterTheRoute };
    for (unsigned int const seed : {1u, 777u, 20240611u}) {
        SCOPED_TRACE(seed);
        GameState state(seed);
        // Asks for more than any route collects, so the route sets the quota.
        state.planets_cleared = 12;
        std::vector<std::string> outcomes;
        for (Ask const ask :
             {Ask::QuotaAtOnce, Ask::RefusalAtOnce, Ask::CopyAtOnce, Ask::AfterTheRoute}) {
            auto screen = std::make_unique<PlanetScreen>(state);
            // A copy works its route out anew, the original's stopped half-way.
            if (ask == Ask::CopyAtOnce) screen = std::make_unique<PlanetScreen>(*screen);
            // Nothing stays held from the visit before. One charge left keeps
            // the look from where the player stands short.
            rig.input.hold_only({});
            screen->set_power(1);
            int quota = 0;
            if (ask == Ask::QuotaAtOnce) quota = screen->get_quota();
            if (ask == Ask::AfterTheRoute) {
                while (!screen->route_ready()) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
                }
            }
            call_ship(*screen);
            if (ask != Ask::QuotaAtOnce) quota = screen->get_quota();
            ASSERT_GT(quota, 1);
            ASSERT_LT(quota, state.required_crystals());
            EXPECT_EQ(screen->get_state(), PlanetScreen::Exploring);
            EXPECT_EQ(screen->get_hint(),
                      "I need " + std::to_string(quota) + " crystals before I can head back.");
            Hasher digest;
            screen->digest(digest);
            outcomes.push_back(std::to_string(quota) + " " + digest.hex());
        }
        for (std::size_t i = 0; i + 1 < outcomes.size(); ++i) {
            EXPECT_EQ(outcomes[i], outcomes.back()) << "case " << i;
        }
    }
}

// The shaft over the landing place again, but with a pit in its floor:
// columns 518 and 519 drop to a floor six tiles (96 px) down, deeper than a
// jump rises at this gravity (0.35^2 / 2 / 0.001 = 61 px) but within reach of
// a boost. Two crystals lie on the shaft's floor left of the landing place.
void stage_pit(PlanetScreen& screen) {
    Planet& planet = screen.get_planet();
    for (int row = 0; row < Planet::kRows; ++row) {
        for (int column = 0; column < Planet::kColumns; ++column) {
            planet.set_tile(column, row, Planet::Tile::Rock);
        }
    }
    lay_rows(planet, std::vector<std::string>(100, std::string(24, '.')), 500, 0);
    lay_rows(planet,
             {
                 "##################..####",
                 "##################..####",
                 "##################..####",
                 "##################..####",
                 "##################..####",
                 "##################..####",
             },
             500, 100);
    planet.radius = 1;
    planet.mass = 0.001 / Planet::kGravitation;
    planet.items.clear();
    for (int column : {504, 508}) {
        planet.items.emplace_back(Item::Type::Crystal, 16 * column + 8, 16 * 100, 0);
    }
    screen.plan_route();
}

// A player on the pit planet, driven by its buttons through the screen's own update.
class StrandingTest : public QuotaTest {
protected:
    std::unique_ptr<PlanetScreen> screen;

    // A fresh visit, the player standing where it landed; `charted` waits
    // for the moves to be charted beside the frames, which the looks for a
    // crystal within reach then go by.
    void begin(bool charted = false) {
        GameState state(20240611u);
        state.planets_cleared = 1;
        screen = std::make_unique<PlanetScreen>(state);
        stage_pit(*screen);
        ASSERT_EQ(screen->get_quota(), 2);
        while (charted && !screen->moves_charted()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        // Nothing stays held from the visit before.
        rig.input.hold_only({});
        land();
    }

    // Frames of 16 ms until `done` holds; false if it never does.
    template <typename Done>
    bool play_until(Done done, std::initializer_list<Button> held = {}) {
        for (int frame = 0; frame < 2000; ++frame) {
            if (done()) return true;
            rig.frame(held);
            screen->update(rig.input, *rig.audio, 16);
        }
        return done();
    }

    // Plays on until the player stands on a floor again.
    void land() {
        Player const& player = screen->get_player();
        screen->update(rig.frame(), *rig.audio, 16);
        ASSERT_TRUE(play_until([&] { return player.grounded; }));
    }

    // Jumps straight up, then presses A again at the top of every rise until
    // the jetpack has no charge left.
    void spend_power() {
        Player const& player = screen->get_player();
        bool holding = true;
        screen->update(rig.frame({Button::A}), *rig.audio, 16);
        for (int frame = 0; frame < 2000 && screen->get_power() > 0; ++frame) {
            if (holding && player.vy >= 0) {
                holding = false;
                rig.frame({}, {Button::A});
            } else if (!holding) {
                holding = true;
                rig.frame({Button::A});
            } else {
                rig.frame();
            }
            screen->update(rig.input, *rig.audio, 16);
        }
        ASSERT_EQ(screen->get_power(), 0);
        screen->update(rig.frame({}, {Button::A}), *rig.audio, 16);
        land();
    }

    void collect_nearest_crystal() {
        ASSERT_TRUE(play_until([&] { return screen->get_collected() == 1; }, {Button::Left}));
        screen->update(rig.frame({}, {Button::Left}), *rig.audio, 16);
    }

    // Walks right off the pit's rim; `settle` waits to stand on its floor.
    void walk_into_pit(bool settle) {
        Player const& player = screen->get_player();
        ASSERT_TRUE(play_until([&] { return player.y > 16 * 101; }, {Button::Right}));
        screen->update(rig.frame({}, {Button::Right}), *rig.audio, 16);
        if (settle) {
            land();
            ASSERT_EQ(player.y, 16 * 106);
        } else {
            ASSERT_FALSE(player.grounded);
        }
    }

    // Teleports home and returns the ship's welcome, which counts the crystals held.
    std::string welcome_aboard() {
        bool going_on = true;
        for (int frame = 0; going_on && frame < 1000; ++frame) {
            going_on = screen->update(rig.frame(), *rig.audio, 16);
        }
        if (going_on) return "";
        std::unique_ptr<Screen> next(screen->next_screen());
        auto const* ship = dynamic_cast<ShipScreen const*>(next.get());
        if (ship == nullptr || ship->get_message() == nullptr) return "";
        EXPECT_EQ(ship->get_game_state().planets_cleared, 2);
        return ship->get_message()->message;
    }
};

TEST_F(StrandingTest, TheShipComesForAPlayerWhoCanReachNoMoreCrystals) {
    // Asking while still falling into the pit is judged from where the
    // player lands; the moves charted since landing count the crystal
    // collected since as gone.
    for (bool settle : {false, true}) {
        SCOPED_TRACE(settle ? "standing in the pit" : "falling into the pit");
        ASSERT_NO_FATAL_FAILURE(begin(settle));
        spend_power();
        collect_nearest_crystal();
        walk_into_pit(settle);
        ASSERT_LT(screen->get_collected(), screen->get_quota());
        EXPECT_EQ(screen->reachable_from_here(), 0);

        auto const refusals = rig.audio->times_played("nope.wav");
        call_ship(*screen);
        EXPECT_EQ(screen->get_state(), PlanetScreen::Teleporting);
        EXPECT_EQ(rig.audio->times_played("nope.wav"), refusals);
        EXPECT_NE(welcome_aboard().find("You now have 1\n"), std::string::npos);
    }
}

// A look asked for while falling is judged from where the player lands. When
// the player then lands on a crystal, takes it and asks again from the same
// place, the look is asked anew: the one before still counted that crystal.
TEST_F(StrandingTest, ALookAskedAgainAfterACrystalIsTakenCountsItGone) {
    ASSERT_NO_FATAL_FAILURE(begin());
    screen->get_planet().items.emplace_back(Item::Type::Crystal, 16 * 519 + 8, 16 * 106, 0);
    spend_power();
    walk_into_pit(false);
    screen->update(rig.frame({Button::Start}), *rig.audio, 16);
    ASSERT_EQ(screen->get_state(), PlanetScreen::MenuOpen);
    screen->update(rig.frame({}, {Button::Start}), *rig.audio, 16);
    screen->update(rig.frame({Button::Start}), *rig.audio, 16);
    ASSERT_EQ(screen->get_state(), PlanetScreen::Exploring);
    land();
    ASSERT_EQ(screen->get_collected(), 1);
    ASSERT_LT(screen->get_collected(), screen->get_quota());
    EXPECT_EQ(screen->reachable_from_here(), 0);

    call_ship(*screen);
    EXPECT_EQ(screen->get_state(), PlanetScreen::Teleporting);
}

TEST_F(StrandingTest, TheShipRefusesWhileACrystalCanStillBeReached) {
    struct Case {
        char const* where;
        bool spend;
        bool into_pit;
    };
    for (Case const c : {Case{"on the floor with no power", true, false},
                         Case{"in the pit with power to boost out", false, true}}) {
        SCOPED_TRACE(c.where);
        ASSERT_NO_FATAL_FAILURE(begin(c.into_pit));
        if (c.spend) spend_power();
        collect_nearest_crystal();
        if (c.into_pit) walk_into_pit(true);
        EXPECT_GT(screen->reachable_from_here(), 0);

        auto const refusals = rig.audio->times_played("nope.wav");
        call_ship(*screen);
        EXPECT_EQ(screen->get_state(), PlanetScreen::Exploring);
        EXPECT_EQ(screen->get_hint(), "I need 2 crystals before I can head back.");
        EXPECT_EQ(rig.audio->times_played("nope.wav"), refusals + 1);
    }
}

}  // namespace

namespace {

// Game seed 8 through the real loop: on its first planet the player stands in
// the cave under column 549, which holds no crystal and which no jump can
// leave, with every charge spent.
class SeedEightTrap : public PlanetBound {
public:
    explicit SeedEightTrap(Game& game) : PlanetBound(game, 20000) {}

    bool play(PlanetScreen& planet, Input& input) override {
        Input::ButtonSet buttons;
        Player const& player = planet.get_player();
        ++planet_frames;
        if (planet_frames < 300) {
            // Land.
        } else if (planet_frames == 300) {
            // Where the player settles after spending every charge and dropping
            // down the shaft at column 549.
            planet.get_player().set_position(16 * 550 + 8, 16 * 139);
            planet.set_power(0);
        } else if (!asked && player.grounded) {
            asked_at = planet_frames;
            asked = true;
        }
        if (asked) {
            int const step = planet_frames - asked_at;
            if (step == 0 || step == 2) buttons.insert(Input::Button::Start);
            if (step == 1) buttons.insert(Input::Button::Down);
            if (step == 3) {
                where = {player.x, player.y};
                return false;
            }
        }
        input.hold_only(buttons);
        return planet_frames < 20000;
    }

    int planet_frames = 0;
    int asked_at = 0;
    bool asked = false;
    std::pair<double, double> where;
};

TEST(Stranding, SeedEightsFirstPlanetSendsTheShipToThePlayerTrappedInItsCave) {
    HeadlessDevices::choose_drivers();
    Game::Config config;
    config.graphics = HeadlessDevices::graphics("Quelvane");
    Game game(config);
    SeedEightTrap trap(game);
    game.set_frame_source(&trap);
    ASSERT_TRUE(game.start(new TitleScreen(8u)));
    game.set_drawing(false);
    while (game.step()) {
    }
    auto const* planet = dynamic_cast<PlanetScreen const*>(game.current_screen());
    ASSERT_NE(planet, nullptr);
    Planet first(411948954u);
    first.generate_lore();
    EXPECT_EQ(planet->get_planet().name, first.name);
    EXPECT_EQ(trap.where, std::make_pair(16.0 * 550 + 8, 16.0 * 139));
    EXPECT_EQ(planet->get_state(), PlanetScreen::Teleporting);
}

}  // namespace
