/*
 * Drives a ShipScreen frame by frame and checks its states, warp, stars, messages and the planet
 * it leads to. Each test builds the ship from a seeded GameState, feeds it elapsed milliseconds
 * and button presses through the fixture, and reads its getters. A first trip runs Warp, Warning,
 * FadeOut; a later visit runs Welcome, Warp, PlanetFound, FadeOut. Since the seed fixes the random
 * draws, tests copy a state, repeat the draws by hand in the same order and compare, so adding or
 * reordering a draw in the ship breaks them.
 */
#include "ScreenRig.h"

#include "engine/AppearingText.h"
#include "engine/UniformInt.h"
#include "screens/PlanetScreen.h"
#include "screens/ShipScreen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

using Button = Input::Button;
using State = ShipScreen::State;

namespace {

const std::string kWarning =
    " - W A R N I N G - \nEngine fuel levels are\ndangerously low. Stop\nat nearest planet. Get\n"
    "quelvane crystals to\nreplenish fuel.\n";
const std::string kPlanetFound =
    "New Planet Found\nSensors have discovered\na nearby planet rich in\nquelvane crystals.\n"
    "Go to the surface and\nretrieve more.\n";

// One cleared planet gives a ship that opens in Welcome instead of Warp. The fixed seed makes two
// calls with the same crystals yield equal states.
GameState later_visit(int crystals) {
    GameState state(4242u);
    state.planets_cleared = 1;
    state.crystals = crystals;
    return state;
}

class ShipScreenTest : public ::testing::Test {
protected:
    ScreenRig rig;

    // Passes on the screen's own result: true while it goes on, false once it is over and its next
    // screen can be taken.
    bool update(ShipScreen& ship, unsigned int elapsed,
                std::initializer_list<Button> presses = {}) {
        return ship.update(rig.frame(presses), *rig.audio, elapsed);
    }

    // Runs 16-ms frames until the message has typed out completely.
    void finish_typing(ShipScreen& ship) {
        // The bound of 2000 frames, 32 seconds of game time, turns a message that never completes
        // into a failure instead of an endless loop. The ship must already have a message. A
        // failed ASSERT here leaves only this helper, so the calling test still runs on.
        for (int i = 0; i < 2000 && !ship.get_message()->complete(); ++i) update(ship, 16);
        ASSERT_TRUE(ship.get_message()->complete());
    }
};

TEST_F(ShipScreenTest, EqualStatesGiveEqualStarFields) {
    const ShipScreen first(GameState(99u));
    const ShipScreen second(GameState(99u));
    const ShipScreen other(GameState(100u));
    ASSERT_EQ(first.get_stars().size(), 600u);
    bool differs = false;
    for (std::size_t i = 0; i < 600; ++i) {
        ShipScreen::Star const& a = first.get_stars()[i];
        ShipScreen::Star const& b = second.get_stars()[i];
        ASSERT_EQ(a.x, b.x);
        ASSERT_EQ(a.y, b.y);
        ASSERT_EQ(a.vx, b.vx);
        ASSERT_EQ(a.color, b.color);
        EXPECT_LE(std::abs(a.x), 400) << "the pre-roll wraps stars that drifted too far";
        double const speed = std::hypot(a.vx, a.vy);
        // The speed is rebuilt from its two components, so rounding may leave it a hair under
        // 0.04.
        EXPECT_GE(speed, 0.04 - 1e-12);
        EXPECT_LT(speed, 0.08);
        EXPECT_EQ(a.color & 0xFFu, 0u);
        for (int shift : {8, 16, 24}) {
            // Red, green and blue sit at bits 24, 16 and 8 above an empty low byte: 200, 210 and
            // 255 pack to 0xC8D2FF00.
            unsigned int const channel = a.color >> shift & 0xFFu;
            EXPECT_GE(channel, 200u);
        }
        // One differing star is enough; without this check a field that ignored the seed would
        // pass too.
        differs = differs || a.vx != other.get_stars()[i].vx;
    }
    EXPECT_TRUE(differs);
    EXPECT_EQ(first.get_game_state().rng, second.get_game_state().rng);
    EXPECT_EQ(first.get_music_track(), "captain.ogg");
}

TEST_F(ShipScreenTest, StarsAreDrawnFromTheGameEngineInOrder) {
    GameState expected(7u);
    const ShipScreen ship(expected);
    for (ShipScreen::Star const& star : ship.get_stars()) {
        // Five draws belong to each star: speed, angle, red, green, blue. One extra or swapped
        // draw shifts the values of the stars after it.
        double const speed = std::uniform_real_distribution<double>(0.04, 0.08)(expected.rng);
        double const angle =
            std::uniform_real_distribution<double>(0, 6.283185307179586)(expected.rng);
        // Each channel is drawn in its own statement because C++ does not fix the order in which
        // the operands of one expression are evaluated.
        unsigned int const r = static_cast<unsigned int>(UniformInt(200, 255)(expected.rng));
        unsigned int const g = static_cast<unsigned int>(UniformInt(200, 255)(expected.rng));
        unsigned int const b = static_cast<unsigned int>(UniformInt(200, 255)(expected.rng));
        ASSERT_EQ(star.vx, std::cos(angle) * speed);
        ASSERT_EQ(star.vy, std::sin(angle) * speed);
        ASSERT_EQ(star.color, r << 24 | g << 16 | b << 8);
    }
    EXPECT_EQ(ship.get_game_state().rng, expected.rng) << "the first trip draws nothing more";
}

TEST_F(ShipScreenTest, FirstTripWarpsThenWarnsThenFades) {
    ShipScreen ship{GameState(5u)};
    EXPECT_EQ(ship.get_state(), State::Warp);
    EXPECT_EQ(ship.get_warp_factor(), 1000);
    EXPECT_EQ(ship.get_warp_duration(), 3000);

    // 16-ms frames leave the warp on the frame that passes 3000 ms.
    int timer = 0;
    // 187 frames bring the timer to 2992; the next one reaches 3008 and ends the warp. A is passed
    // in each of them to show that it does not cut the warp short.
    while (timer + 16 <= 3000) {
        update(ship, 16, {Button::A});
        timer += 16;
    }
    EXPECT_EQ(ship.get_state(), State::Warp);
    EXPECT_EQ(rig.audio->times_played("alert.wav"), 0u);
    update(ship, 16);
    EXPECT_EQ(ship.get_state(), State::Warning);
    // The new state counts from 0; the 8 ms by which the last frame overshot are not carried over.
    EXPECT_EQ(ship.get_timer(), 0);
    EXPECT_EQ(rig.audio->times_played("alert.wav"), 1u);
    ASSERT_NE(ship.get_message(), nullptr);
    EXPECT_EQ(ship.get_message()->message, kWarning);

    // Nothing types before 3824 ms, and presses meanwhile are ignored.
    update(ship, 3824, {Button::Start});
    EXPECT_EQ(ship.get_message()->age, 0u);
    EXPECT_EQ(ship.get_state(), State::Warning);
    update(ship, 30);
    EXPECT_EQ(ship.get_message()->shown(), 1u);
    update(ship, 300, {Button::Start});
    EXPECT_EQ(ship.get_state(), State::Warning) << "no skipping while typing";

    finish_typing(ship);
    update(ship, 16);
    EXPECT_EQ(ship.get_state(), State::Warning) << "a button pressed earlier is not remembered";
    // Even Fullscreen counts as a button to go on with once the message is complete.
    update(ship, 16, {Button::Fullscreen});
    EXPECT_EQ(ship.get_state(), State::FadeOut);
    EXPECT_EQ(rig.audio->times_played("alert.wav"), 1u);

    // The fade includes its last millisecond: update still returns true at 999 and at 1000, and
    // false at 1001.
    EXPECT_TRUE(update(ship, 999));
    EXPECT_TRUE(update(ship, 1));
    EXPECT_FALSE(update(ship, 1));
    // Copied before next_screen is called, so that the copy's next draw is the one that seeds the
    // planet.
    GameState handed = ship.get_game_state();
    std::unique_ptr<Screen> next(ship.next_screen());
    auto* planet = dynamic_cast<PlanetScreen*>(next.get());
    ASSERT_NE(planet, nullptr);
    EXPECT_EQ(planet->get_game_state().planets_cleared, 0);
    auto seeded = std::make_unique<Planet>(static_cast<unsigned int>(handed.rng()));
    seeded->generate_lore();
    EXPECT_EQ(planet->get_planet().name, seeded->name)
        << "the planet takes its seed from the state the ship hands on";
}

TEST_F(ShipScreenTest, LaterVisitWelcomesWarpsAndFindsAPlanet) {
    ShipScreen ship{later_visit(3)};
    EXPECT_EQ(ship.get_state(), State::Welcome);
    EXPECT_EQ(ship.get_warp_factor(), 0);
    ASSERT_NE(ship.get_message(), nullptr);
    EXPECT_EQ(
        ship.get_message()->message,
        "Welcome back!\nYou now have 3\nquelvane crystals.\nGo to a new planet to\nlook for more.");

    update(ship, 1000);
    EXPECT_EQ(ship.get_warp_factor(), 1);
    EXPECT_EQ(ship.get_message()->age, 0u) << "typing starts after one second";
    // Taken after the stars were drawn and before the press that starts the warp, so the copy's
    // next draw must be the warp's duration. Typing in between must draw nothing.
    const GameState before_warp = ship.get_game_state();
    finish_typing(ship);
    EXPECT_EQ(ship.get_state(), State::Welcome);
    update(ship, 16, {Button::Down});
    EXPECT_EQ(ship.get_state(), State::Warp);
    GameState expected = before_warp;
    // Unlike the fixed 3000 ms of a first trip, this duration costs one draw, with both ends of
    // the range possible.
    EXPECT_EQ(ship.get_warp_duration(), UniformInt(3000, 10000)(expected.rng));
    EXPECT_EQ(ship.get_game_state().rng, expected.rng);

    update(ship, 16);
    EXPECT_DOUBLE_EQ(ship.get_warp_factor(), 1.1);
    while (ship.get_state() == State::Warp) update(ship, 100);
    EXPECT_EQ(ship.get_state(), State::PlanetFound);
    EXPECT_EQ(ship.get_message()->message, kPlanetFound);
    EXPECT_EQ(rig.audio->times_played("alert.wav"), 0u);
    finish_typing(ship);
    update(ship, 16, {Button::A});
    EXPECT_EQ(ship.get_state(), State::FadeOut);
}

TEST_F(ShipScreenTest, EqualStatesWarpForTheSameTime) {
    ShipScreen first{later_visit(1)};
    ShipScreen second{later_visit(1)};
    for (ShipScreen* ship : {&first, &second}) {
        // One millisecond beyond the second that passes before typing starts.
        update(*ship, 1001);
        finish_typing(*ship);
        update(*ship, 16, {Button::Start});
        ASSERT_EQ(ship->get_state(), State::Warp);
    }
    EXPECT_EQ(first.get_warp_duration(), second.get_warp_duration());
    EXPECT_GE(first.get_warp_duration(), 3000);
    EXPECT_LE(first.get_warp_duration(), 10000);
}

TEST_F(ShipScreenTest, StarsReturnToTheCentreOnlyWhenTheyDriftSideways) {
    ShipScreen ship{GameState(3u)};
    // A copy, because update_stars moves the ship's own stars and the old positions are needed for
    // the prediction.
    const std::vector<ShipScreen::Star> before = ship.get_stars();
    ship.update_stars(10000);
    int far_vertical = 0;
    for (std::size_t i = 0; i < before.size(); ++i) {
        ShipScreen::Star const& star = ship.get_stars()[i];
        // At 0.04 to 0.08 px per ms, 10000 ms carry a star 400 to 800 px, so the field holds both
        // stars that pass the limit and stars that do not. An offset of exactly 400 still counts
        // as inside.
        double const x = before[i].x + before[i].vx * 10000;
        if (std::abs(x) > 400) {
            EXPECT_EQ(star.x, 0);
            EXPECT_EQ(star.y, 0);
        } else {
            EXPECT_EQ(star.x, x);
            // Counts stars left far above or below, so that the final check cannot pass on a field
            // that never had one.
            if (std::abs(star.y) > 400) ++far_vertical;
        }
        EXPECT_EQ(star.vx, before[i].vx) << "the velocity stays";
    }
    EXPECT_GT(far_vertical, 0) << "only the horizontal offset sends a star back";
}

}  // namespace

namespace {

// The planet before begins the scan for the planet the ship leads to, so it
// must foresee every draw of the ship's; and whichever scan the ship goes on
// with, the planet screen lands on the scan's choice for the value it draws.
TEST_F(ShipScreenTest, TheShipsDrawsAreForeseenAndItsScanIsThePlanetsChoice) {
    // The two kinds of trip draw differently: the later visit takes one more value, for its warp
    // duration, and the forecast must allow for it.
    for (GameState const& state : {GameState(4242u), later_visit(3)}) {
        SCOPED_TRACE(state.planets_cleared);
        unsigned int const foreseen = ShipScreen::planet_value_after(state);
        ShipScreen ship{state};
        // Offering A on each frame leaves a message soon after it completes. The loop normally
        // ends when update returns false, with the state still FadeOut; 20000 frames only cap a
        // ship that gets stuck.
        for (int i = 0; i < 20000 && update(ship, 16, {Button::A}); ++i) {
        }
        ASSERT_EQ(ship.get_state(), State::FadeOut);
        EXPECT_EQ(ship.get_game_state().next_planet_value(), foreseen);
        std::unique_ptr<Screen> next(ship.next_screen());
        auto const* planet = dynamic_cast<PlanetScreen const*>(next.get());
        ASSERT_NE(planet, nullptr);
        PlanetScan::Choice const choice = PlanetScan::choose(
            foreseen, ship.get_game_state().required_crystals(), ship.get_game_state().quota);
        EXPECT_EQ(planet->get_candidate(), choice.candidate);
        EXPECT_EQ(planet->get_planet().name, choice.planet->name);
        // The quota is the smaller of the two: a route count of 12 with 10 crystals required gives
        // 10.
        EXPECT_EQ(planet->get_quota(),
                  std::min(choice.route.count(), ship.get_game_state().required_crystals()));
    }
}

}  // namespace
