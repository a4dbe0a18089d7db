/*
 * Checks what the title screen draws and which screen it hands over to. The drawing tests replace
 * the font with a white sheet, advance the blink timer by chosen amounts and read single pixels
 * back. The others press buttons until update returns false, then take next_screen and cast it to
 * see whether the game starts aboard the ship or on a planet.
 */
#include "ScreenRig.h"

#include "screens/PlanetScreen.h"
#include "screens/ShipScreen.h"
#include "screens/TitleScreen.h"
#include "support/TempContent.h"

#include <gtest/gtest.h>

#include <memory>

using Button = Input::Button;

namespace {

class TitleScreenTest : public ::testing::Test {
protected:
    ScreenRig rig;
    TitleScreen title;

    bool update(unsigned int elapsed, std::initializer_list<Button> presses = {},
                std::initializer_list<Button> releases = {}) {
        return title.update(rig.frame(presses, releases), *rig.audio, elapsed);
    }
};

TEST_F(TitleScreenTest, BlinksThePromptHalfOfEverySecond) {
    TempContent content;
    // With a fully white sheet each glyph is a solid block, so the edge pixels show where the text
    // begins and ends, whatever its letters.
    content.write_png("text-white.png", 128, 96, [](int, int) { return 0xFFFFFFFFu; });
    struct Case {
        unsigned int elapsed;
        unsigned int timer;
        bool prompt;
    };
    // The cases build on one another: 499, then 500, then 2000 wrapping to 0, then 999. The timer
    // wraps at 1000 and the prompt shows while it is below 500, so reordering the cases breaks
    // them.
    for (Case c :
         {Case{499, 499, true}, Case{1, 500, false}, Case{1500, 0, true}, Case{999, 999, false}}) {
        EXPECT_TRUE(update(c.elapsed));
        EXPECT_EQ(title.get_blink_timer(), c.timer);
        rig.graphics->clear();
        title.draw(*rig.graphics);
        auto const picture = rig.pixels();
        // "Press Start" centred on 256 runs from 212 to 300.
        EXPECT_EQ(ScreenRig::at(picture, 212, 420) == 0xFFFFFFFFu, c.prompt) << c.timer;
        // Eleven letters of 8 px make 88, half to each side of 256, so 299 is the last lit column
        // and 211 and 300 lie just outside.
        EXPECT_EQ(ScreenRig::at(picture, 299, 435) == 0xFFFFFFFFu, c.prompt) << c.timer;
        EXPECT_NE(ScreenRig::at(picture, 211, 420), 0xFFFFFFFFu);
        EXPECT_NE(ScreenRig::at(picture, 300, 420), 0xFFFFFFFFu);
    }
}

// A newcomer learns from the title which key shows the controls, as bound,
// blinking prompt or not: right-aligned on 504, one 8 px cell a letter.
TEST_F(TitleScreenTest, NamesTheKeyThatShowsTheControls) {
    TempContent content;
    content.write_png("text-white.png", 128, 96, [](int, int) { return 0xFFFFFFFFu; });
    struct Case {
        SDL_Scancode key;
        int left;  // where "KEY: controls" begins
    };
    // "F1: controls" has 12 characters and starts at 408; "Home: controls" has 14 and starts at
    // 392.
    for (Case c : {Case{SDL_SCANCODE_F1, 504 - 8 * 12}, Case{SDL_SCANCODE_HOME, 504 - 8 * 14}}) {
        // A new title for each key starts its blink timer at 0 again.
        TitleScreen screen;
        rig.input.set_key_binds({{SDL_SCANCODE_RETURN, Button::Start}, {c.key, Button::Help}});
        // The timer stands at 16 and then at 516, one moment in each half of the blink.
        for (unsigned int elapsed : {16u, 500u}) {
            EXPECT_TRUE(screen.update(rig.frame(), *rig.audio, elapsed));
            rig.graphics->clear();
            screen.draw(*rig.graphics);
            auto const picture = rig.pixels();
            EXPECT_EQ(ScreenRig::at(picture, c.left, 420), 0xFFFFFFFFu) << c.key;
            EXPECT_EQ(ScreenRig::at(picture, 503, 435), 0xFFFFFFFFu) << c.key;
            EXPECT_NE(ScreenRig::at(picture, c.left - 1, 420), 0xFFFFFFFFu) << c.key;
            EXPECT_NE(ScreenRig::at(picture, 504, 420), 0xFFFFFFFFu) << c.key;
        }
    }
}

TEST_F(TitleScreenTest, StartOrJumpBeginsANewGameAboard) {
    EXPECT_EQ(title.get_music_track(), "captain.ogg");
    EXPECT_TRUE(update(16, {Button::Select}));
    EXPECT_TRUE(update(16, {}, {Button::Select})) << "Select alone does nothing";
    EXPECT_TRUE(update(16, {Button::B, Button::Up}));

    for (Button leave : {Button::Start, Button::A}) {
        TitleScreen fresh;
        EXPECT_FALSE(fresh.update(rig.frame({leave}), *rig.audio, 16));
        std::unique_ptr<Screen> next(fresh.next_screen());
        // The cast gives null for any other kind of screen, so the assertion below also checks the
        // type.
        auto* ship = dynamic_cast<ShipScreen*>(next.get());
        ASSERT_NE(ship, nullptr);
        EXPECT_EQ(ship->get_game_state().planets_cleared, 0);
        EXPECT_EQ(ship->get_game_state().crystals, 0);
    }
}

TEST_F(TitleScreenTest, SelectHeldStartsOnAPlanet) {
    // Select goes down a frame before Start and is not released in between, so it must still count
    // when Start arrives.
    EXPECT_TRUE(update(16, {Button::Select}));
    EXPECT_FALSE(update(16, {Button::Start}));
    EXPECT_TRUE(title.skips_ship());
    std::unique_ptr<Screen> next(title.next_screen());
    auto* planet = dynamic_cast<PlanetScreen*>(next.get());
    ASSERT_NE(planet, nullptr);
    EXPECT_EQ(planet->get_game_state().planets_cleared, 0);

    // Both buttons arriving in a single frame must work as well, with no earlier frame to notice
    // Select.
    TitleScreen same_frame;
    EXPECT_FALSE(same_frame.update(rig.frame({Button::Select, Button::A}), *rig.audio, 16));
    EXPECT_TRUE(same_frame.skips_ship());
}

TEST_F(TitleScreenTest, EveryGameIsSeededAfresh) {
    EXPECT_FALSE(update(16, {Button::Start}));
    // Asking one title twice shows that the seed is chosen in next_screen, not when the title is
    // built.
    std::unique_ptr<Screen> first(title.next_screen());
    std::unique_ptr<Screen> second(title.next_screen());
    auto* a = dynamic_cast<ShipScreen*>(first.get());
    auto* b = dynamic_cast<ShipScreen*>(second.get());
    ASSERT_TRUE(a && b);
    EXPECT_NE(a->get_game_state().rng, b->get_game_state().rng);
}

}  // namespace
