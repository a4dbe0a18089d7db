#include "engine/AppearingText.h"
#include "engine/Game.h"
#include "engine/Graphics.h"
#include "engine/HeadlessDevices.h"
#include "input_audio/ControlsHelp.h"
#include "input_audio/Input.h"
#include "screens/PlanetScreen.h"
#include "screens/ShipScreen.h"
#include "screens/TitleScreen.h"
#include "support/ListedFrames.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

using Button = Input::Button;

namespace {

using Picture = std::vector<std::uint32_t>;

// What a game did frame by frame: its digests, and its picture with the
// screen's kind at the frames asked for.
struct Played {
    std::vector<std::string> digests;
    std::map<std::size_t, std::pair<std::string, Picture>> pictures;
    bool shown_at_end = false;
    bool ship_waited = false;
};

Picture read_picture(Graphics& graphics) {
    Picture out(Graphics::kViewWidth * Graphics::kViewHeight);
    SDL_RenderReadPixels(graphics.renderer(), nullptr, SDL_PIXELFORMAT_RGBA8888, out.data(),
                         Graphics::kViewWidth * 4);
    return out;
}

std::string kind(Screen* screen) {
    if (dynamic_cast<TitleScreen*>(screen) != nullptr) return "title";
    if (dynamic_cast<ShipScreen*>(screen) != nullptr) return "ship";
    if (dynamic_cast<PlanetScreen*>(screen) != nullptr) return "planet";
    return "none";
}

constexpr std::size_t kTitleFrames = 6;
constexpr std::size_t kShipFrames = 300;
constexpr std::size_t kPlanetFrames = 400;

// A game from the title through the ship's warning to the first planet;
// `help` adds presses of the help button, every tenth frame and with another
// button at times, and taken as the second frame of each screen.
std::vector<ListedFrames::Frame> script(bool help) {
    std::vector<ListedFrames::Frame> frames;
    auto const add = [&](unsigned int elapsed, Input::ButtonSet held, bool press_help) {
        if (help && press_help) held.insert(Button::Help);
        frames.push_back({elapsed, std::move(held)});
    };
    for (std::size_t i = 0; i < kTitleFrames; ++i) add(16, {}, i == 1 || i == 4);
    add(16, {Button::Start}, false);
    // The ship waits for a button once its warning is typed out; the help
    // presses come while it waits, and one with the button that moves on.
    for (std::size_t i = 0; i < kShipFrames; ++i) add(100, {}, i % 10 == 0);
    add(16, {Button::A}, true);
    for (std::size_t i = 0; i < kPlanetFrames; ++i)
        add(16, {Button::Right}, i % 10 == 0 && i >= 200);
    return frames;
}

Played play(bool help, std::vector<std::size_t> const& pictures_at) {
    HeadlessDevices::choose_drivers();
    Game::Config config;
    config.graphics = HeadlessDevices::graphics("Quelvane");
    Game game(config);
    ListedFrames frames(script(help));
    game.set_frame_source(&frames);
    Played run;
    EXPECT_TRUE(game.start(new TitleScreen(31337u)));
    for (std::size_t taken = 0; game.step();) {
        // A step that waits for the ship's scan takes no frame; one that then
        // hands on the screen left in the frame before finishes that frame.
        if (frames.taken() == 0) continue;
        run.digests.resize(frames.taken());
        run.digests.back() = game.digest();
        if (frames.taken() == taken) continue;
        taken = frames.taken();
        std::size_t const step = taken - 1;
        if (step == kTitleFrames + kShipFrames) {
            auto const* ship = dynamic_cast<ShipScreen*>(game.current_screen());
            run.ship_waited = ship != nullptr && ship->get_state() == ShipScreen::State::Warning &&
                              ship->get_message() != nullptr && ship->get_message()->complete();
        }
        for (std::size_t at : pictures_at) {
            if (at == step)
                run.pictures[step] = {kind(game.current_screen()),
                                      read_picture(*game.get_graphics())};
        }
    }
    run.shown_at_end = game.showing_controls();
    return run;
}

// Over the title, the ship and the planet, the help button shows the list of
// controls on a panel and the screen goes on beneath it exactly as without:
// the title does not start, the waiting ship does not move on, and every
// frame ends in the same digest.
TEST(ControlsOverlay, ShowsOverEveryScreenAndChangesNothingBeneath) {
    // Frames at which the list is up (an odd number of presses so far), one
    // on each screen, and one after it was hidden again.
    std::size_t const on_title = 2;
    std::size_t const on_ship = kTitleFrames + 1 + 285;
    std::size_t const on_planet = kTitleFrames + 1 + kShipFrames + 1 + 295;
    std::size_t const hidden = kTitleFrames + 1 + kShipFrames + 1 + 305;
    std::vector<std::size_t> const at = {on_title, on_ship, on_planet, hidden};
    Played const with = play(true, at);
    Played const without = play(false, at);

    EXPECT_TRUE(without.ship_waited) << "the ship must be waiting for a button";
    ASSERT_EQ(with.digests.size(), without.digests.size());
    for (std::size_t i = 0; i < with.digests.size(); ++i)
        ASSERT_EQ(with.digests[i], without.digests[i]) << "frame " << i;
    EXPECT_TRUE(with.shown_at_end);

    SDL_Rect const box =
        ControlsHelp::layout(ControlsHelp::rows(Input()), "Controller", "F1 closes").box;
    std::map<std::size_t, std::string> const kinds = {
        {on_title, "title"}, {on_ship, "ship"}, {on_planet, "planet"}, {hidden, "planet"}};
    for (auto const& [step, expected_kind] : kinds) {
        SCOPED_TRACE("frame " + std::to_string(step) + " on the " + expected_kind);
        ASSERT_EQ(with.pictures.count(step), 1u);
        auto const& [screen, shown] = with.pictures.at(step);
        auto const& [same_screen, plain] = without.pictures.at(step);
        EXPECT_EQ(screen, expected_kind);
        EXPECT_EQ(same_screen, expected_kind);
        std::size_t outside_changed = 0;
        std::size_t inside_changed = 0;
        for (int y = 0; y < Graphics::kViewHeight; ++y) {
            for (int x = 0; x < Graphics::kViewWidth; ++x) {
                std::size_t const i = static_cast<std::size_t>(y) * Graphics::kViewWidth + x;
                bool const inside =
                    x >= box.x && x < box.x + box.w && y >= box.y && y < box.y + box.h;
                if (shown[i] != plain[i]) ++(inside ? inside_changed : outside_changed);
            }
        }
        EXPECT_EQ(outside_changed, 0u);
        if (step == hidden) {
            EXPECT_EQ(inside_changed, 0u) << "hidden again";
        } else {
            // The panel darkens nearly all of its box.
            EXPECT_GT(inside_changed, static_cast<std::size_t>(box.w * box.h) * 9 / 10);
        }
    }
}

}  // namespace
