/*
 * Plays the game's screens frame by frame, without waiting for real time, and saves a picture at
 * chosen moments. Input and elapsed time go through a small helper into a screen's update. The
 * screen is then drawn into the rig's renderer and read back into a PNG. Each picture depends on
 * the state the steps before it left behind, so the order of the steps matters, and so do their
 * lengths in milliseconds. The pictures are not compared with anything.
 */
#include "ScreenRig.h"

#include "engine/AppearingText.h"
#include "input_audio/ControlsHelp.h"
#include "input_audio/Settings.h"
#include "screens/PlanetScreen.h"
#include "screens/ShipScreen.h"
#include "screens/TitleScreen.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

using Button = Input::Button;
using ShipState = ShipScreen::State;

namespace {

// Renders every screen and state with the real assets into PNG files for a
// person to look at: run with --gtest_also_run_disabled_tests; the pictures
// go to $QUELVANE_SHOTS or /tmp/quelvane-shots.
class Screenshots {
public:
    explicit Screenshots(ScreenRig& rig) : rig(rig) {
        char const* dir = std::getenv("QUELVANE_SHOTS");
        folder = dir ? dir : "/tmp/quelvane-shots";
        // Missing parent folders are made too and an existing folder is accepted, so a later run
        // writes over the pictures of the same names.
        std::filesystem::create_directories(folder);
    }

    // With `controls`, the list of controls over the screen, as the shell draws it.
    void take(Screen const& screen, std::string const& name, bool controls = false) {
        rig.graphics->clear();
        screen.draw(*rig.graphics);
        if (controls) ControlsHelp().draw(*rig.graphics, rig.input);
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(
            0, Graphics::kViewWidth, Graphics::kViewHeight, 32, SDL_PIXELFORMAT_RGBA8888);
        // SDL decides how long a surface's row is in bytes, so its own pitch is passed instead of
        // width times four.
        SDL_RenderReadPixels(rig.graphics->renderer(), nullptr, SDL_PIXELFORMAT_RGBA8888,
                             surface->pixels, surface->pitch);
        IMG_SavePNG(surface, (folder / (name + ".png")).string().c_str());
        SDL_FreeSurface(surface);
    }

    // A part of the picture just taken, enlarged eight times for a close look.
    void zoom(SDL_Rect part, std::string const& name) {
        // The pixels come from the renderer, not from the saved file, so a zoom has to follow its
        // take() before anything else is drawn.
        SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(
            0, Graphics::kViewWidth, Graphics::kViewHeight, 32, SDL_PIXELFORMAT_RGBA8888);
        SDL_RenderReadPixels(rig.graphics->renderer(), nullptr, SDL_PIXELFORMAT_RGBA8888,
                             picture->pixels, picture->pitch);
        // A part of 48 x 16 becomes a picture of 384 x 128.
        SDL_Surface* large =
            SDL_CreateRGBSurfaceWithFormat(0, part.w * 8, part.h * 8, 32, SDL_PIXELFORMAT_RGBA8888);
        SDL_BlitScaled(picture, &part, large, nullptr);
        IMG_SavePNG(large, (folder / (name + ".png")).string().c_str());
        SDL_FreeSurface(large);
        SDL_FreeSurface(picture);
    }

private:
    ScreenRig& rig;
    std::filesystem::path folder;
};

TEST(ScreenshotTest, DISABLED_RenderEveryScreen) {
    ScreenRig rig;
    // The keys a new player has, for the list of controls.
    rig.input.set_key_binds(Settings().key_binds());
    Screenshots shots(rig);
    auto frame = [&](Screen& screen, unsigned int elapsed,
                     std::initializer_list<Button> presses = {}) {
        // Only presses are passed on, so a button pressed here stays held in the frames after it.
        return screen.update(rig.frame(presses), *rig.audio, elapsed);
    };

    TitleScreen title;
    shots.take(title, "01-title");
    shots.take(title, "01-title-controls", true);

    ShipScreen first{GameState(777u)};
    for (int i = 0; i < 30; ++i) frame(first, 16);
    shots.take(first, "02-ship-warp");
    while (first.get_state() == ShipState::Warp) frame(first, 50);
    // Catch the red flash with the box up and the message typed out.
    while (!first.get_message()->complete() || first.get_timer() % 1223 >= 725 ||
           first.get_timer() <= 3824) {
        // Red shows while the timer modulo 1223 is below 725, and the box is up past 3824. At 3825
        // the remainder is 156, so the loop can stop there if the text is complete; otherwise it
        // may run into the next flash, from 4892. Steps of 10 ms cannot jump over a flash.
        frame(first, 10);
    }
    shots.take(first, "03-ship-warning");
    shots.take(first, "03-ship-warning-controls", true);
    frame(first, 16, {Button::A});
    // Half of the one-second fade, so the stars are still visible under the black.
    frame(first, 500);
    shots.take(first, "04-ship-fade");

    GameState later(777u);
    later.planets_cleared = 1;
    later.crystals = 3;
    ShipScreen back{later};
    // The box opens only after more than 1000 ms, and the loop below needs a message to ask about.
    frame(back, 1001);
    while (!back.get_message()->complete()) frame(back, 30);
    shots.take(back, "05-ship-welcome");
    frame(back, 16, {Button::A});
    for (int i = 0; i < 40; ++i) frame(back, 16);
    shots.take(back, "06-ship-warp-later");
    while (back.get_state() == ShipState::Warp) frame(back, 50);
    frame(back, 1001);
    while (!back.get_message()->complete()) frame(back, 30);
    shots.take(back, "07-ship-planet-found");

    auto visit = std::make_unique<PlanetScreen>(GameState(777u));
    PlanetScreen& planet = *visit;
    frame(planet, 16);
    // Stops at the landing, or after 200 frames (6.4 s of game time) if there is none.
    for (int i = 0; i < 200 && !planet.get_player().grounded; ++i) frame(planet, 32);
    for (int i = 0; i < 40; ++i) frame(planet, 16);
    shots.take(planet, "08-planet-surface");
    shots.take(planet, "08-planet-surface-controls", true);

    // Five jetpack boosts over the surface bring up the low-power hint.
    auto copy = std::make_unique<PlanetScreen>(planet);
    // The charges are spent on a copy, so `planet` keeps its own for the cave and menu pictures.
    PlanetScreen& boosting = *copy;
    Player& jumper = boosting.get_player();
    // y grows downwards, so this lifts the player off the ground, where A would be a jump and not
    // a boost.
    jumper.set_position(jumper.x, jumper.y - 120);
    frame(boosting, 16);
    for (int i = 0; i < 5; ++i) {
        // A slight fall before every press gives each boost the same start, whatever rise the last
        // one left.
        jumper.vy = 0.1;
        frame(boosting, 16, {Button::A});
    }
    for (int i = 0; i < 20; ++i) frame(boosting, 16);
    shots.take(boosting, "10-planet-hint");
    shots.zoom({0, 0, 48, 16}, "10-zoom-gauge");
    // The right-hand corner: 464 + 48 is the full width of 512.
    shots.zoom({464, 0, 48, 16}, "10-zoom-count");

    // A cave: the crystal with the most creatures perched near it.
    Item const* best = nullptr;
    // Below zero, so that a crystal with no creature near it can still be chosen. Among equals the
    // first one stays, and `best` is null only when the planet has no crystal.
    int best_count = -1;
    for (Item const& item : planet.get_planet().items) {
        if (item.type != Item::Type::Crystal) continue;
        int count = 0;
        for (Enemy const& enemy : planet.get_enemies()) {
            if (std::abs(enemy.x - item.x) < 200 && std::abs(enemy.y - item.y) < 160) ++count;
        }
        if (count > best_count) {
            best_count = count;
            best = &item;
        }
    }
    ASSERT_NE(best, nullptr);
    Player& player = planet.get_player();
    // Beside the crystal, not on it, where the player would collect it. `best` points into the
    // planet's items, so it is used before the next update can change them.
    player.set_position(best->x + 40, best->y);
    player.vx = 0;
    player.vy = 0;
    planet.get_camera().snap(player, planet.get_planet());
    for (int i = 0; i < 10; ++i) frame(planet, 16);
    shots.take(planet, "09-planet-cave");
    shots.zoom({160, 130, 120, 100}, "09-zoom-cave");

    // Whether the ship comes depends on the crystals held, and the loops below wait for the
    // teleport to run, so the crystal is collected before the menu opens.
    collect_crystals(planet, rig, 1);
    frame(planet, 16, {Button::Start});
    for (int i = 0; i < 10; ++i) frame(planet, 32);
    shots.take(planet, "11-planet-menu");
    frame(planet, 16, {Button::Down});
    // Start opened the menu and Down moved to the entry that calls the ship; this Start picks it.
    frame(planet, 16, {Button::Start});
    while (planet.get_teleport_timer() < 4000) frame(planet, 50);
    shots.take(planet, "12-planet-teleport");
    while (planet.get_teleport_timer() < 8500) frame(planet, 50);
    shots.take(planet, "13-planet-teleport-fade");
}

}  // namespace
