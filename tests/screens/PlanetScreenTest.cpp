/*
 * Runs a visit to a planet frame by frame and checks what each step leaves behind: position,
 * power, crystals, hint, menu, sounds and the totals handed to the ship. The fixture gives a test
 * its own copy of a ready-built screen and feeds it buttons and frame times, while the rig's audio
 * counts the sounds played. Where play would take long to reach a situation, a test writes
 * straight into the player or the camera and then steps a frame. The test of the build repeats the
 * random draws on a second engine, so the order of those draws is fixed by it too.
 */
#include "ScreenRig.h"

#include "engine/UniformInt.h"
#include "screens/PlanetScreen.h"
#include "screens/ShipScreen.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <ostream>
#include <string>

using Button = Input::Button;

namespace {

class PlanetScreenTest : public ::testing::Test {
protected:
    ScreenRig rig;
    std::unique_ptr<PlanetScreen> screen = copy_of_prototype();

    // Passes on the screen's answer: true while the visit goes on, false once it is over and
    // next_screen can be asked.
    bool update(std::initializer_list<Button> presses = {}, unsigned int elapsed = 16,
                std::initializer_list<Button> releases = {}) {
        return screen->update(rig.frame(presses, releases), *rig.audio, elapsed);
    }

    unsigned int played(std::string const& name) const { return rig.audio->times_played(name); }

    // Leaves the player high in the sky, falling, far above any ground.
    void launch_into_sky() {
        Player& player = screen->get_player();
        // y grows downwards, so -2000 is far above the landing start at -100.
        player.set_position(8192, -2000);
        player.vy = 0;
        update();
        ASSERT_FALSE(player.grounded);
    }
};

TEST_F(PlanetScreenTest, BuildsTheVisitInTheStatedOrderOfDraws) {
    const GameState start(20240611u);
    GameState expected = start;
    // The first number from the game's engine seeds the planet. One draw more or less from here on
    // would shift the ones after it.
    unsigned int const planet_seed = static_cast<unsigned int>(expected.rng());

    // A fresh planet from the same seed yields the same cave tiles in the same order as during the
    // screen's own build, provided the loop below asks for them equally often.
    auto owned = std::make_unique<Planet>(planet_seed, Planet::kBuilt);
    Planet& planet = *owned;
    PlanetScreen const& built = planet_prototype();
    ASSERT_EQ(planet.name, built.get_planet().name);
    ASSERT_EQ(planet.items.size(), built.get_planet().items.size());

    // Every attempt looks up one random cave tile and climbs to the rock over it;
    // only a made enemy takes a seed from the game's engine.
    std::vector<std::pair<double, double>> perches;
    for (int i = 0; i < PlanetScreen::kEnemyAttempts; ++i) {
        Planet::Tile tile = planet.get_random_tile(Planet::Tile::Cave);
        // One pixel above a tile's top edge lies in the tile over it, so each pass climbs one
        // tile: from row 5, 16 * 5 - 1 = 79 is in row 4.
        while (tile.value == Planet::Tile::Cave)
            tile = planet.tile(16.0 * tile.x, 16.0 * tile.y - 1);
        // A climb can end at something other than rock. That attempt must be dropped before the
        // engine is touched, or the later draws fall out of step.
        if (tile.value != Planet::Tile::Rock) continue;
        expected.rng();
        // The perch is the middle of the tile and 6 pixels below the rock's underside: rock at
        // column 3, row 4 gives x 56 and y 86.
        perches.emplace_back(16.0 * tile.x + 8, 16.0 * (tile.y + 1) + 6);
    }
    auto const& enemies = built.get_enemies();
    ASSERT_EQ(enemies.size(), perches.size());
    // Without an enemy the loop below would compare nothing.
    ASSERT_GT(enemies.size(), 0u);
    for (std::size_t i = 0; i < enemies.size(); ++i) {
        EXPECT_DOUBLE_EQ(enemies[i].x, perches[i].first);
        EXPECT_DOUBLE_EQ(enemies[i].y, perches[i].second);
    }

    auto const& stars = built.get_stars();
    ASSERT_EQ(stars.size(), 2000u);
    for (PlanetScreen::Star const& star : stars) {
        // Each draw has a statement of its own, because the language does not fix the order in
        // which the operands of one expression are evaluated.
        int const x = UniformInt(0, 4096)(expected.rng);
        int const y = UniformInt(0, 1024)(expected.rng);
        unsigned int const r = static_cast<unsigned int>(UniformInt(200, 255)(expected.rng));
        unsigned int const g = static_cast<unsigned int>(UniformInt(200, 255)(expected.rng));
        unsigned int const b = static_cast<unsigned int>(UniformInt(200, 255)(expected.rng));
        ASSERT_EQ(star.x, x);
        ASSERT_EQ(star.y, y);
        ASSERT_EQ(star.color, r << 24 | g << 16 | b << 8 | 0xFFu);
    }
    // Equal engines show that the build made no further draw after the last star, which the stars
    // alone could not tell.
    EXPECT_EQ(built.get_game_state().rng, expected.rng);
}

TEST_F(PlanetScreenTest, StartsWithThePlayerFallingIntoTheMiddle) {
    EXPECT_EQ(screen->get_state(), PlanetScreen::Exploring);
    EXPECT_DOUBLE_EQ(screen->get_player().x, 8192);
    EXPECT_DOUBLE_EQ(screen->get_player().y, -100);
    // Half the 512 pixel view lies left of the player: 8192 - 256 = 7936. Vertically the camera
    // stays at 0 although the player is above it.
    EXPECT_DOUBLE_EQ(screen->get_camera().x, 7936);
    EXPECT_DOUBLE_EQ(screen->get_camera().y, 0);
    EXPECT_EQ(screen->get_power(), 10);
    EXPECT_EQ(screen->get_collected(), 0);
    EXPECT_TRUE(screen->get_hint().empty());
    EXPECT_EQ(screen->get_music_track(), "depths.ogg");

    // A second build from the same seed must leave the engine in the same state.
    auto const twin = std::make_unique<PlanetScreen>(GameState(20240611u));
    EXPECT_EQ(twin->get_game_state().rng, planet_prototype().get_game_state().rng);
    EXPECT_EQ(twin->get_enemies().size(), planet_prototype().get_enemies().size());
}

TEST_F(PlanetScreenTest, CapsEveryFrameAt64Milliseconds) {
    screen->show_hint("hello");
    update({}, 250);
    EXPECT_EQ(screen->get_hint_timer(), 64);

    // A frame of 0 ms opens the menu and leaves both timers as they are, so the next frame can
    // show which of them runs.
    update({Button::Start}, 0);
    ASSERT_EQ(screen->get_state(), PlanetScreen::MenuOpen);
    update({}, 250);
    EXPECT_EQ(screen->get_menu_timer(), 64);
    EXPECT_EQ(screen->get_hint_timer(), 64) << "the hint waits while the menu is open";
}

TEST_F(PlanetScreenTest, JetpackHasTenChargesThenSaysNope) {
    launch_into_sky();
    Player& player = screen->get_player();
    for (int boost = 1; boost <= 10; ++boost) {
        // Every round starts from a slow fall, so an upward speed afterwards comes from this press
        // and not from the boost before.
        player.vy = 0.1;
        update({Button::A});
        EXPECT_EQ(screen->get_power(), 10 - boost);
        EXPECT_LT(player.vy, 0) << "boost " << boost;
        EXPECT_EQ(played("nope.wav"), 0u) << "boost " << boost;
        if (boost < 5) {
            EXPECT_TRUE(screen->get_hint().empty());
        }
        // The fifth boost leaves half the charges, and that is when the warning appears.
        if (boost == 5) {
            EXPECT_EQ(screen->get_hint(),
                      "My suit is running low on power.  I need to use it carefully.");
        }
    }
    EXPECT_EQ(played("jetpack.wav"), 10u);

    // The eleventh press finds no charge left: it makes the refusal sound, and the fall goes on
    // gaining speed.
    player.vy = 0.1;
    update({Button::A});
    EXPECT_EQ(screen->get_power(), 0);
    EXPECT_EQ(played("nope.wav"), 1u);
    EXPECT_EQ(played("jetpack.wav"), 10u);
    EXPECT_GT(player.vy, 0.1) << "an empty jetpack leaves the fall alone";
}

TEST_F(PlanetScreenTest, LowPowerHintOnlyBeforeAnyCrystalWasDelivered) {
    GameState delivered(20240611u);
    delivered.planets_cleared = 1;
    delivered.crystals = 1;
    screen = std::make_unique<PlanetScreen>(delivered);
    launch_into_sky();
    // Six boosts go past the fifth, where a new game would have shown the hint.
    for (int boost = 1; boost <= 6; ++boost) {
        screen->get_player().vy = 0.1;
        update({Button::A});
    }
    EXPECT_EQ(screen->get_power(), 4);
    EXPECT_TRUE(screen->get_hint().empty());
}

TEST_F(PlanetScreenTest, GroundJumpIsFreeAndLowHopsAreIgnored) {
    // Let the player fall in and land first.
    update({}, 64);
    // The limit on frames makes a player who never lands fail the assertion below instead of
    // hanging the test.
    for (int i = 0; i < 400 && !screen->get_player().grounded; ++i) update({}, 64);
    Player& player = screen->get_player();
    ASSERT_TRUE(player.grounded);
    update({Button::A});
    EXPECT_EQ(screen->get_power(), 10);
    EXPECT_LT(player.vy, 0);

    // Just above the ground, falling: the press is ignored without a sound.
    double const ground = player.y;
    player.y = ground - 20;
    player.vy = 0.05;
    player.grounded = false;
    ASSERT_LT(player.ground_height(screen->get_planet()), 32);
    // The player is 20 pixels up, under the 32 asserted above. In 1 ms at this speed he falls
    // about 0.05 pixels, so he cannot land before the checks.
    update({Button::A}, 1);
    EXPECT_EQ(screen->get_power(), 10);
    EXPECT_GT(player.vy, 0);
    EXPECT_EQ(played("jetpack.wav"), 0u);
    EXPECT_EQ(played("nope.wav"), 0u);
}

TEST_F(PlanetScreenTest, ReleasingJumpCutsTheRise) {
    launch_into_sky();
    // Upward speed is negative, so cutting the rise moves it towards zero, from -0.35 to -0.15 or
    // above. The 1 ms frame leaves gravity hardly any share in that.
    screen->get_player().vy = -0.35;
    update({}, 1, {Button::A});
    EXPECT_GE(screen->get_player().vy, -0.15);
}

TEST_F(PlanetScreenTest, PicksUpTheCrystalUnderTheFeet) {
    const std::size_t before = screen->get_planet().items.size();
    ASSERT_TRUE(stand_on_crystal(*screen));
    update();
    EXPECT_EQ(screen->get_collected(), 1);
    EXPECT_EQ(played("crystal.wav"), 1u);
    // The crystal leaves the planet's list, so the next frame cannot count it again.
    EXPECT_EQ(screen->get_planet().items.size(), before - 1);
}

TEST_F(PlanetScreenTest, MenuOpensOnStartAndFreezesTheWorld) {
    update({}, 16);
    update({Button::Start});
    EXPECT_EQ(screen->get_state(), PlanetScreen::MenuOpen);
    EXPECT_EQ(screen->get_menu_choice(), 0);
    EXPECT_EQ(played("beep.wav"), 1u);

    // These must be copies: references would follow the screen and match even if the world had
    // moved.
    const Player frozen = screen->get_player();
    const std::vector<Enemy> enemies = screen->get_enemies();
    // Left and A would walk and jump if the world were running.
    for (int i = 0; i < 10; ++i) update({Button::Left, Button::A}, 64);
    EXPECT_EQ(screen->get_player().x, frozen.x);
    EXPECT_EQ(screen->get_player().y, frozen.y);
    for (std::size_t i = 0; i < enemies.size(); ++i) {
        ASSERT_EQ(screen->get_enemies()[i].x, enemies[i].x);
        ASSERT_EQ(screen->get_enemies()[i].timer, enemies[i].timer);
    }
    // The menu's own clock keeps going: 10 * 64 = 640.
    EXPECT_EQ(screen->get_menu_timer(), 640);
    EXPECT_EQ(screen->get_power(), 10);

    update({Button::Start});
    EXPECT_EQ(screen->get_state(), PlanetScreen::Exploring);
    EXPECT_EQ(played("beep.wav"), 2u);
}

TEST_F(PlanetScreenTest, MenuCursorMovesAfterTheChoiceIsTaken) {
    update({Button::Start});
    // Start and Down together: "Explore" is taken, then the cursor moves down.
    update({Button::Start, Button::Down});
    EXPECT_EQ(screen->get_state(), PlanetScreen::Exploring);
    EXPECT_EQ(screen->get_menu_choice(), 1);
    // One beep for opening, one for taking the entry and one for the cursor.
    EXPECT_EQ(played("beep.wav"), 3u);

    update({Button::Start});
    // The menu was closed with the cursor on 1; opening it sets the cursor back to 0.
    EXPECT_EQ(screen->get_menu_choice(), 0);
    update({Button::Down});
    update({Button::Down});
    EXPECT_EQ(screen->get_menu_choice(), 1) << "the cursor stops at the last entry";
    // Opening and the first Down bring the count from 3 to 5; the second Down moves nothing and is
    // silent.
    EXPECT_EQ(played("beep.wav"), 5u);

    // Start and Up on "Return to ship": the refusal comes first, then the cursor moves.
    update({Button::Start, Button::Up});
    EXPECT_EQ(screen->get_state(), PlanetScreen::Exploring);
    EXPECT_EQ(screen->get_menu_choice(), 0);
    EXPECT_EQ(played("nope.wav"), 1u);
    update({Button::Start});
    update({Button::Up});
    EXPECT_EQ(screen->get_menu_choice(), 0);
    // The move together with the refusal was the sixth and the reopening the seventh; Up on the
    // first entry makes no sound.
    EXPECT_EQ(played("beep.wav"), 7u);
}

struct Refusal {
    int planets_cleared;
    int collected;
    char const* hint;
};

// GoogleTest finds this by argument-dependent lookup and uses it to print the parameter instead of
// its raw bytes, so it has to stay in the namespace of Refusal.
void PrintTo(Refusal const& refusal, std::ostream* out) {
    *out << refusal.planets_cleared << " planets cleared, " << refusal.collected << " collected";
}

class RefusalTest : public ::testing::TestWithParam<Refusal> {};

TEST_P(RefusalTest, ReturnToShipIsRefusedWithTheRequirement) {
    ScreenRig rig;
    GameState state(20240611u);
    state.planets_cleared = GetParam().planets_cleared;
    auto visit = std::make_unique<PlanetScreen>(state);
    PlanetScreen& screen = *visit;
    collect_crystals(screen, rig, GetParam().collected);
    ASSERT_EQ(screen.get_collected(), GetParam().collected);

    screen.update(rig.frame({Button::Start}), *rig.audio, 16);
    screen.update(rig.frame({Button::Down}), *rig.audio, 16);
    screen.update(rig.frame({Button::Start}), *rig.audio, 16);
    EXPECT_EQ(screen.get_state(), PlanetScreen::Exploring);
    EXPECT_EQ(screen.get_hint(), GetParam().hint);
    // The frame that refuses adds none of its 16 ms to the new hint.
    EXPECT_EQ(screen.get_hint_timer(), 0);
    EXPECT_EQ(rig.audio->times_played("nope.wav"), 1u);
    EXPECT_EQ(rig.audio->times_played("teleport.wav"), 0u);

    // The hint stays up for 5000 ms of exploring.
    screen.update(rig.frame(), *rig.audio, 64);
    EXPECT_EQ(screen.get_hint_timer(), 64);
}

// Each case is one crystal short: 0 of 1, 1 of 2 and 2 of 3. The first has a wording of its own,
// without a number.
INSTANTIATE_TEST_SUITE_P(
    Requirements, RefusalTest,
    ::testing::Values(Refusal{0, 0, "The computer said I need to find some crystals."},
                      Refusal{1, 1, "I need 2 crystals before I can head back."},
                      Refusal{2, 2, "I need 3 crystals before I can head back."}));

TEST_F(PlanetScreenTest, TeleportLastsMoreThan9000MillisecondsThenHandsOnTheTotals) {
    // One crystal would do here; the second shows later that the surplus is delivered too.
    collect_crystals(*screen, rig, 2);
    ASSERT_EQ(screen->get_collected(), 2);
    update({Button::Start});
    update({Button::Down});
    update({Button::Start});
    ASSERT_EQ(screen->get_state(), PlanetScreen::Teleporting);
    EXPECT_EQ(played("teleport.wav"), 1u);
    EXPECT_EQ(screen->get_teleport_timer(), 0);

    double const x = screen->get_player().x;
    double const y = screen->get_player().y;
    int elapsed = 0;
    while (elapsed + 64 <= 9000) {
        // The buttons are pressed all the way through to show that the beam ignores them.
        ASSERT_TRUE(update({Button::Left, Button::A, Button::Start}, 64));
        elapsed += 64;
    }
    EXPECT_EQ(screen->get_player().x, x) << "the player is frozen in the beam";
    EXPECT_EQ(screen->get_player().y, y);
    // 140 frames of 64 ms make 8960, so this one is 40 ms long and ends on exactly 9000. The visit
    // is still on at that point and ends 1 ms later.
    EXPECT_TRUE(update({}, 9000 - elapsed));
    EXPECT_EQ(screen->get_teleport_timer(), 9000);
    EXPECT_FALSE(update({}, 1));

    // The caller owns the screen it gets from next_screen.
    std::unique_ptr<Screen> next(screen->next_screen());
    auto* ship = dynamic_cast<ShipScreen*>(next.get());
    ASSERT_NE(ship, nullptr);
    EXPECT_EQ(ship->get_game_state().planets_cleared, 1);
    EXPECT_EQ(ship->get_game_state().crystals, 2) << "every crystal collected counts";
}

TEST_F(PlanetScreenTest, WrapsPlayerAndCameraTogetherAtTheSeam) {
    struct Crossing {
        double from;
        double vx;
    };
    // Both start 1 pixel from the seam, and 64 ms at 0.14 make 8.96 pixels, enough to cross it.
    for (Crossing crossing : {Crossing{1, -0.14}, Crossing{16383, 0.14}}) {
        // A new copy keeps the first crossing from affecting the second.
        screen = copy_of_prototype();
        Player& player = screen->get_player();
        Camera& camera = screen->get_camera();
        player.set_position(crossing.from, -3000);
        player.vx = crossing.vx;
        player.vy = 0;
        player.grounded = false;
        camera.x = crossing.from - 256;
        update({}, 64);
        double const offset = player.x - camera.x;
        EXPECT_GE(player.x, 0);
        EXPECT_LE(player.x, 16384);
        // Going left from 1, the player ends at 1 - 8.96 + 16384 = 16376.04, which is 16375.04
        // from the start.
        EXPECT_NEAR(std::abs(player.x - crossing.from), 16384 - 64 * 0.14, 1e-6);
        // Had only one of the two been wrapped, the offset would be wrong by the planet's width of
        // 16384.
        EXPECT_NEAR(offset, 256 + 64 * crossing.vx, 1e-6) << "the view moves with the player";
    }
}

}  // namespace
