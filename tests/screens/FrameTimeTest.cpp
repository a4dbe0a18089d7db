#include "ScreenRig.h"

#include "engine/FrameSource.h"
#include "engine/Game.h"
#include "screens/PlanetScreen.h"
#include "screens/ShipScreen.h"
#include "screens/TitleScreen.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using Button = Input::Button;

namespace {

constexpr unsigned int kLongest = 0xFFFFFFFFu;     // 2^32 - 1 ms, the most a replay holds
constexpr unsigned int kLongestInt = 0x7FFFFFFFu;  // 2^31 - 1 ms

// Plays a game through the real shell as a replay would, every frame lasting
// the next of `times` (round and round), pressing what each screen needs to
// move on: the title, the first warp and warning, a planet whose ship is
// first refused and then called with the quota collected, the welcome back,
// and the next planet. It checks the screens' timers after every frame.
class Tour : public FrameSource {
public:
    Tour(Game& game, std::vector<unsigned int> times) : game(game), times(std::move(times)) {}

    bool next_frame(Input& input, unsigned int& elapsed) override {
        check_timers();
        if (++frames > 5000) return false;
        elapsed = times[frames % times.size()];
        Input::ButtonSet buttons;
        Screen* screen = game.current_screen();
        if (auto* planet = dynamic_cast<PlanetScreen*>(screen)) {
            if (planet->get_game_state().planets_cleared == 1 && visit_frames > 48) return false;
            on_planet(*planet, buttons);
        } else {
            visit_frames = 0;
            if (auto const* ship = dynamic_cast<ShipScreen const*>(screen)) {
                seen.insert("ship " + std::to_string(static_cast<int>(ship->get_state())));
            } else {
                seen.insert("title");
            }
            // Any button moves the title and the ship's messages on.
            if (frames % 4 == 0) buttons.insert(Button::A);
        }
        input.hold_only(buttons);
        return true;
    }

    std::set<std::string> seen;
    bool timers_sound = true;

private:
    void on_planet(PlanetScreen& planet, Input::ButtonSet& buttons) {
        int const step = visit_frames++;
        seen.insert("planet " + std::to_string(planet.get_state()));
        if (step < 40) {
            // Run and jump about, firing the jetpack when aloft.
            buttons.insert(Button::Right);
            if (step % 4 == 0) buttons.insert(Button::A);
            return;
        }
        // Ask for the ship short of the quota, then again with it collected.
        int const call = step < 45 ? step - 40 : step % 5;
        if (step >= 45 && planet.get_collected() < planet.get_quota()) {
            stand_on_crystal(planet);
            return;
        }
        if (call == 0 && planet.get_state() == PlanetScreen::Exploring) {
            buttons.insert(Button::Start);
        } else if (call == 1) {
            buttons.insert(Button::Down);
        } else if (call == 2 && planet.get_state() == PlanetScreen::MenuOpen) {
            buttons.insert(Button::Start);
        }
    }

    void check_timers() {
        Screen const* screen = game.current_screen();
        if (screen == nullptr) return;
        if (!(screen->fps() > 0)) timers_sound = false;
        if (auto const* ship = dynamic_cast<ShipScreen const*>(screen)) {
            if (ship->get_timer() < 0) timers_sound = false;
        } else if (auto const* planet = dynamic_cast<PlanetScreen const*>(screen)) {
            if (planet->get_hint_timer() < 0 || planet->get_menu_timer() < 0 ||
                planet->get_teleport_timer() < 0) {
                timers_sound = false;
            }
        }
    }

    Game& game;
    std::vector<unsigned int> times;
    int frames = 0;
    int visit_frames = 0;
};

Game::Config headless_config() {
    Game::Config config;
    config.graphics = HeadlessDevices::graphics("Quelvane");
    return config;
}

// Frame times a replay can hold, from none at all to 2^32 - 1 ms, each on its
// own and mixed, played through every screen and drawn. Under the sanitizers
// an overflowing timer or a picture position out of range stops the run.
TEST(FrameTimes, EveryScreenTakesAnyFrameTimeAReplayCanHold) {
    std::vector<std::vector<unsigned int>> const cases = {
        {64},
        {65},
        {kLongestInt},
        {kLongest},
        {0, 1, 64, 65, kLongestInt, kLongest},
        {kLongest, 0, 0, 16, kLongestInt, 0, 17, 65, 1},
    };
    std::set<std::string> const every_state = {
        "title",  "ship 0",   "ship 1",   "ship 2",   "ship 3",
        "ship 4", "planet 0", "planet 1", "planet 2",
    };
    HeadlessDevices::choose_drivers();
    for (auto const& times : cases) {
        std::string name;
        for (unsigned int time : times) name += std::to_string(time) + " ";
        SCOPED_TRACE("frames of " + name + "ms");
        Game game(headless_config());
        Tour tour(game, times);
        game.set_frame_source(&tour);
        ASSERT_TRUE(game.start(new TitleScreen(1u)));
        while (game.step()) {
        }
        EXPECT_TRUE(tour.timers_sound);
        EXPECT_EQ(tour.seen, every_state);
        auto const* planet = dynamic_cast<PlanetScreen const*>(game.current_screen());
        ASSERT_NE(planet, nullptr);
        EXPECT_EQ(planet->get_game_state().planets_cleared, 1);
        EXPECT_GE(planet->get_game_state().crystals, 1);
    }
}

}  // namespace
