#include "ScreenRig.h"

#include "engine/AppearingText.h"
#include "engine/Game.h"
#include "screens/PlanetScreen.h"
#include "screens/ShipScreen.h"
#include "screens/TitleScreen.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using Button = Input::Button;
using ShipState = ShipScreen::State;

namespace {

// The drivers are chosen here so that this has happened before a Game is built from the result.
// Vsync is off so that frames need not wait for a display.
Game::Config headless_config() {
    HeadlessDevices::choose_drivers();
    Game::Config config;
    config.graphics.title = "Quelvane";
    config.graphics.fullscreen = false;
    config.graphics.accelerated = false;
    config.graphics.vsync = false;
    config.graphics.scale = 2;
    config.graphics.width = Graphics::kViewWidth;
    config.graphics.height = Graphics::kViewHeight;
    return config;
}

void push_key(SDL_Scancode key, bool down) {
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.scancode = key;
    SDL_PushEvent(&event);
}

// A planet's quota depends on its caves, so the flow below plays one seed:
// both of its planets ask for their full number of crystals.
constexpr unsigned int kFlowSeed = 1;

// The whole game through the real shell: events in, frames out.
class GameFlowTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so every test gets a game of its own.
    Game game{headless_config()};

    void SetUp() override { ASSERT_TRUE(game.start(new TitleScreen(kFlowSeed))); }

    // A key goes down in one frame and up in the next.
    void tap(SDL_Scancode key) {
        // The release takes a second step, so if the press changes the screen, the new screen has
        // already run one frame when this returns.
        push_key(key, true);
        ASSERT_TRUE(game.step());
        push_key(key, false);
        ASSERT_TRUE(game.step());
    }

    // Gives null when the current screen is of another type. Fetch the pointer again after each
    // change of screen and do not keep the old one.
    template <typename T>
    T* screen() {
        return dynamic_cast<T*>(game.current_screen());
    }

    // Drives the current screen with explicit frame times, as the loop would,
    // but without waiting for the clock.
    bool advance(unsigned int elapsed) {
        // Goes around the Game, so queued events are not read and a false result, meaning that the
        // screen has ended, changes nothing by itself. A later step() must make the change.
        return game.current_screen()->update(game.get_input(), *game.get_audio(), elapsed);
    }

    // Steps the real loop until the current screen is a T; the last frame's
    // time comes from the clock.
    template <typename T>
    T* step_until_screen() {
        // A wait for the ship's scan is paced like a frame: minutes at the
        // least, for a niced thread on a loaded machine.
        for (int i = 0; i < 60000 && !screen<T>(); ++i) {
            SDL_Delay(1);
            if (!game.step()) break;
        }
        return screen<T>();
    }

    // The message may still be null at first, so each pass tests for it before asking whether it
    // is complete. The loop gives up after 1000 updates, 50 seconds of game time. As in the other
    // helpers, a failed ASSERT_ leaves only the helper, and the test goes on.
    void type_out(ShipScreen& ship) {
        for (int i = 0; i < 1000 && !(ship.get_message() && ship.get_message()->complete()); ++i)
            advance(50);
        ASSERT_TRUE(ship.get_message() && ship.get_message()->complete());
    }

    void leave_ship() {
        auto* ship = screen<ShipScreen>();
        ASSERT_NE(ship, nullptr);
        ASSERT_EQ(ship->get_state(), ShipState::FadeOut);
        while (ship->get_timer() + 50 <= 1000) ASSERT_TRUE(advance(50));
        // The loop above keeps the fade timer at or below 1000, where update() must still return
        // true. The end of the fade is left to step(), which puts the planet in place.
        ASSERT_NE(step_until_screen<PlanetScreen>(), nullptr);
    }

    // Opens the menu and asks to go back to the ship.
    void call_ship() {
        tap(SDL_SCANCODE_RETURN);
        ASSERT_EQ(screen<PlanetScreen>()->get_state(), PlanetScreen::MenuOpen);
        tap(SDL_SCANCODE_DOWN);
        ASSERT_EQ(screen<PlanetScreen>()->get_menu_choice(), 1);
        tap(SDL_SCANCODE_RETURN);
        // Until the answer is worked out the screen takes no frame, and the
        // press waits in the queue.
        for (int i = 0; i < 60000 && screen<PlanetScreen>()->get_state() == PlanetScreen::MenuOpen;
             ++i)
            ASSERT_TRUE(game.step());
    }
};

TEST_F(GameFlowTest, FromTheTitleToTheSecondPlanet) {
    EXPECT_EQ(game.current_music(), "captain.ogg");
    ASSERT_TRUE(game.step());
    ASSERT_NE(screen<TitleScreen>(), nullptr);

    tap(SDL_SCANCODE_RETURN);
    auto* ship = screen<ShipScreen>();
    ASSERT_NE(ship, nullptr);
    EXPECT_EQ(game.current_music(), "captain.ogg");
    EXPECT_EQ(game.get_audio()->current_track(), "captain.ogg");
    EXPECT_EQ(ship->get_state(), ShipState::Warp);

    // First trip: warp, alarm and fuel warning, then the fade.
    while (ship->get_state() == ShipState::Warp) advance(100);
    EXPECT_EQ(ship->get_state(), ShipState::Warning);
    EXPECT_EQ(game.get_audio()->times_played("alert.wav"), 1u);
    while (ship->get_timer() <= 3824) advance(100);
    // The warning's text is waited for only after the timer has passed 3824.
    type_out(*ship);
    tap(SDL_SCANCODE_SPACE);
    leave_ship();

    auto* planet = screen<PlanetScreen>();
    ASSERT_NE(planet, nullptr);
    EXPECT_EQ(game.current_music(), "depths.ogg");
    EXPECT_EQ(game.get_audio()->current_track(), "depths.ogg");
    EXPECT_EQ(planet->get_game_state().planets_cleared, 0);

    ASSERT_TRUE(stand_on_crystal(*planet));
    // Standing on the crystal is not enough; it is picked up in the next frame.
    ASSERT_TRUE(game.step());
    EXPECT_EQ(planet->get_collected(), 1);
    call_ship();
    ASSERT_EQ(planet->get_state(), PlanetScreen::Teleporting);
    EXPECT_EQ(game.get_audio()->times_played("teleport.wav"), 1u);
    while (planet->get_teleport_timer() + 64 <= 9000) ASSERT_TRUE(advance(64));

    // Counting from 0 in steps of 64, the loop above stops at 8960, since 9024 would pass 9000.
    // Real steps cover the rest, so that the Game itself sees the teleport end and brings in the
    // ship.
    ship = step_until_screen<ShipScreen>();
    ASSERT_NE(ship, nullptr);
    EXPECT_EQ(game.current_music(), "captain.ogg");
    EXPECT_EQ(ship->get_game_state().planets_cleared, 1);
    EXPECT_EQ(ship->get_game_state().crystals, 1);
    EXPECT_EQ(ship->get_state(), ShipState::Welcome);
    ASSERT_NE(ship->get_message(), nullptr);
    EXPECT_EQ(
        ship->get_message()->message,
        "Welcome back!\nYou now have 1\nquelvane crystals.\nGo to a new planet to\nlook for more.");
    advance(1000);
    type_out(*ship);
    tap(SDL_SCANCODE_SPACE);
    EXPECT_EQ(ship->get_state(), ShipState::Warp);
    while (ship->get_state() == ShipState::Warp) advance(100);
    EXPECT_EQ(ship->get_state(), ShipState::PlanetFound);
    // rfind with position 0 can match only at the start, so this tests the first line and leaves
    // the rest of the message open.
    EXPECT_EQ(ship->get_message()->message.rfind("New Planet Found\n", 0), 0u);
    advance(1000);
    type_out(*ship);
    tap(SDL_SCANCODE_RETURN);
    leave_ship();

    planet = screen<PlanetScreen>();
    ASSERT_NE(planet, nullptr);
    EXPECT_EQ(game.current_music(), "depths.ogg");
    EXPECT_EQ(planet->get_game_state().planets_cleared, 1);
    ASSERT_TRUE(stand_on_crystal(*planet));
    ASSERT_TRUE(game.step());
    call_ship();
    // The ship already holds one crystal from the first planet, and one more is collected here,
    // yet the call is refused: only crystals found on this planet count towards its quota of 2.
    EXPECT_EQ(planet->get_state(), PlanetScreen::Exploring);
    EXPECT_EQ(planet->get_hint(), "I need 2 crystals before I can head back.");
}

TEST_F(GameFlowTest, SelectHeldAtStartGoesStraightToAPlanet) {
    push_key(SDL_SCANCODE_TAB, true);
    ASSERT_TRUE(game.step());
    tap(SDL_SCANCODE_RETURN);
    // The title stays until the first planet's scan is done.
    auto* planet = step_until_screen<PlanetScreen>();
    ASSERT_NE(planet, nullptr);
    EXPECT_EQ(game.current_music(), "depths.ogg");
    EXPECT_EQ(planet->get_game_state().planets_cleared, 0);
}

TEST_F(GameFlowTest, ClosingTheWindowEndsTheLoop) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_FALSE(game.step());
    EXPECT_NE(screen<TitleScreen>(), nullptr) << "the screen stays current until the game goes";
}

TEST(GameLoopTest, QuitRequestEndsTheGameWithStatusZero) {
    Game game(headless_config());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // The request is queued before loop() starts, as nothing else here would make the loop return.
    SDL_PushEvent(&quit);
    EXPECT_EQ(game.loop(new TitleScreen()), 0);
}

// Twenty planets in a row, driven screen by screen with explicit frame times.
TEST(SoakTest, TwentyPlanetsInARow) {
    ScreenRig rig;
    std::unique_ptr<Screen> current = std::make_unique<PlanetScreen>(GameState(31337u));
    int delivered = 0;
    for (int visit = 0; visit < 20; ++visit) {
        auto* planet = dynamic_cast<PlanetScreen*>(current.get());
        ASSERT_NE(planet, nullptr);
        ASSERT_EQ(planet->get_game_state().planets_cleared, visit);
        int const required = planet->get_game_state().required_crystals();
        // Late planets can hold fewer crystals than they ask for; top them up.
        auto& items = planet->get_planet().items;
        int available = 0;
        for (Item const& item : items) available += item.type == Item::Type::Crystal ? 1 : 0;
        for (; available < required; ++available)
            items.emplace_back(Item::Type::Crystal, 8200.0, -3000.0, 0);
        collect_crystals(*planet, rig, required);
        ASSERT_EQ(planet->get_collected(), required)
            << "planet " << visit << " has too few crystals";
        delivered += required;

        planet->update(rig.frame({Button::Start}), *rig.audio, 16);
        planet->update(rig.frame({Button::Down}), *rig.audio, 16);
        planet->update(rig.frame({Button::Start}), *rig.audio, 16);
        ASSERT_EQ(planet->get_state(), PlanetScreen::Teleporting);
        int frames = 0;
        while (planet->update(rig.frame(), *rig.audio, 64)) ASSERT_LT(++frames, 200);
        current.reset(planet->next_screen());

        auto* ship = dynamic_cast<ShipScreen*>(current.get());
        ASSERT_NE(ship, nullptr);
        ASSERT_EQ(ship->get_state(), ShipState::Welcome);
        for (ShipState wait : {ShipState::Welcome, ShipState::PlanetFound}) {
            frames = 0;
            while (ship->get_state() == wait && frames++ < 2000) {
                bool const typed = ship->get_message()->complete();
                ship->update(rig.frame(typed ? std::initializer_list<Button>{Button::A}
                                             : std::initializer_list<Button>{}),
                             *rig.audio, 50);
            }
            frames = 0;
            while (ship->get_state() == ShipState::Warp && frames++ < 2000)
                ship->update(rig.frame(), *rig.audio, 50);
        }
        ASSERT_EQ(ship->get_state(), ShipState::FadeOut);
        frames = 0;
        while (ship->update(rig.frame(), *rig.audio, 50)) ASSERT_LT(++frames, 100);
        // Down on the planet of the ship's engine as it stands, without the
        // scan of nearby planets: that takes seconds a planet from the tenth
        // on, and has tests of its own.
        current = std::make_unique<PlanetScreen>(ship->get_game_state());
    }
    auto* last = dynamic_cast<PlanetScreen*>(current.get());
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->get_game_state().planets_cleared, 20);
    EXPECT_EQ(last->get_game_state().crystals, delivered);
    EXPECT_EQ(delivered, 1153);
}

}  // namespace
