/*
 * Checks the ship screen's drawing pixel by pixel against pictures made of flat colours, so that
 * one pixel tells which layer is on top. A test moves the ship to an exact millisecond, draws it
 * and reads the picture back. It then compares the stars with values worked out from the ship's
 * own star list, and the boxes and letters with fixed positions. Stars can be compared only while
 * their streaks are single dots, so the warp has to slow down before a picture is taken.
 */
#include "ScreenRig.h"

#include "screens/ShipScreen.h"
#include "support/TempContent.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

using Button = Input::Button;
using State = ShipScreen::State;

namespace {

// These have the 0xRRGGBBAA order of ScreenRig::pixels(), so they compare directly with what is
// read back.
constexpr std::uint32_t kWarningBox = 0x00FF00FFu;
constexpr std::uint32_t kMessageBox = 0x0000FFFFu;
constexpr std::uint32_t kLetter = 0xFFB000FFu;

// Shift 24 gives red, 16 green, 8 blue and 0 alpha: kLetter at shift 16 is 0xB0.
int channel(std::uint32_t color, int shift) { return static_cast<int>(color >> shift & 0xFF); }

// No bridge picture exists here, so the whole star field shows; the alert
// sheet's warning frame is green and its message frame blue; every letter
// of the font is a solid amber cell.
class ShipDrawingTest : public ::testing::Test {
protected:
    // Declared before the rig, so it is built first and still exists while the rig's graphics are
    // torn down.
    TempContent content;
    ScreenRig rig;

    void SetUp() override {
        // The two frames are 112 rows high each, the size of the box on the screen: 240 x 112 from
        // (136, 120).
        content.write_png("alerts.png", 240, 224,
                          [](int, int y) { return y < 112 ? kWarningBox : kMessageBox; });
        content.write_png("text-amber.png", 128, 96, [](int, int) { return kLetter; });
    }

    bool update(ShipScreen& ship, unsigned int elapsed,
                std::initializer_list<Button> presses = {}) {
        return ship.update(rig.frame(presses), *rig.audio, elapsed);
    }

    std::vector<std::uint32_t> draw(ShipScreen const& ship) {
        rig.graphics->clear();
        ship.draw(*rig.graphics);
        return rig.pixels();
    }

    // Where several stars share a pixel, colour and alpha are those of the last one, so only a dot
    // with a count of 1 can be checked.
    struct Dot {
        std::uint32_t color;
        int alpha;
        int count;
    };

    // At rest every streak is a single dot; pixels hit by one star only.
    static std::map<std::pair<int, int>, Dot> dots(ShipScreen const& ship) {
        EXPECT_LT(ship.get_warp_factor(), 12.5) << "streaks shorter than a pixel";
        std::map<std::pair<int, int>, Dot> out;
        for (ShipScreen::Star const& star : ship.get_stars()) {
            // Star positions are relative to the point (256, 176). They are cut towards zero
            // before the offset is added: x = -0.5 lands on column 256, while cutting the sum
            // would give 255.
            const std::pair<int, int> at{static_cast<int>(star.x) + 256,
                                         static_cast<int>(star.y) + 176};
            // Height counts twice as much as width: a star at (100, 0) and one at (0, 50) both get
            // 200. Further out the value is capped at 255.
            double const brightness = std::floor((4 * star.y * star.y + star.x * star.x) / 50);
            Dot& dot = out[at];
            dot.color = star.color;
            dot.alpha = static_cast<int>(std::min(brightness, 255.0));
            ++dot.count;
        }
        return out;
    }

    static bool inside(std::pair<int, int> at) {
        return at.first >= 0 && at.first < 512 && at.second >= 0 && at.second < 448;
    }

    // A pixel no star touches.
    static std::pair<int, int> empty_pixel(std::map<std::pair<int, int>, Dot> const& field) {
        // Row 440 lies well below the box, which ends at row 231, so only stars can be in the way.
        std::pair<int, int> at{0, 440};
        while (field.count(at)) ++at.first;
        return at;
    }
};

TEST_F(ShipDrawingTest, StarsBrightenAwayFromTheCentreAndTheMessageBoxOpensAfterASecond) {
    GameState state(4242u);
    state.planets_cleared = 1;
    ShipScreen ship(state);
    // Exactly 1000 ms is the last moment without a box; the single millisecond added further down
    // opens it.
    update(ship, 1000);
    ASSERT_EQ(ship.get_warp_factor(), 1);

    auto const field = dots(ship);
    auto picture = draw(ship);
    int checked = 0;
    int faint = 0;
    for (auto const& [at, dot] : field) {
        // Overlapping stars blend into a colour no single dot predicts, and at() does not check
        // its range, so stars outside the picture must be skipped first.
        if (dot.count != 1 || !inside(at)) continue;
        const std::uint32_t pixel = ScreenRig::at(picture, at.first, at.second);
        for (int shift : {8, 16, 24}) {
            EXPECT_NEAR(channel(pixel, shift), channel(dot.color, shift) * dot.alpha / 255, 2)
                << at.first << "," << at.second << " alpha " << dot.alpha;
        }
        ++checked;
        if (dot.alpha < 255) ++faint;
    }
    // Without a minimum the test would pass even if the loop had skipped every star.
    EXPECT_GT(checked, 100);
    EXPECT_GT(faint, 0) << "stars near the centre are dimmer";
    EXPECT_NE(ScreenRig::at(picture, 136, 120), kMessageBox) << "no box during the first second";

    update(ship, 1);
    picture = draw(ship);
    EXPECT_EQ(ScreenRig::at(picture, 136, 120), kMessageBox);
    // The last pixel inside the box: 136 + 240 - 1 = 375 and 120 + 112 - 1 = 231. The next pixel
    // out on each side must not have its colour.
    EXPECT_EQ(ScreenRig::at(picture, 375, 231), kMessageBox);
    EXPECT_NE(ScreenRig::at(picture, 135, 120), kMessageBox);
    EXPECT_NE(ScreenRig::at(picture, 376, 232), kMessageBox);

    // The welcome is typed into the box from (188, 128).
    while (!ship.get_message()->complete()) update(ship, 16);
    picture = draw(ship);
    EXPECT_EQ(ScreenRig::at(picture, 188, 128), kLetter);
    EXPECT_EQ(ScreenRig::at(picture, 187, 128), kMessageBox);
}

TEST_F(ShipDrawingTest, WarningFlashesRedThenShowsItsBoxAndTheFadeDarkensByTheTimer) {
    ShipScreen ship{GameState(5u)};
    update(ship, 3001);
    ASSERT_EQ(ship.get_state(), State::Warning);
    // Frames of no time let the streaks shrink back to dots without moving the timer or the stars.
    for (int i = 0; i < 200; ++i) update(ship, 0);
    ASSERT_EQ(ship.get_timer(), 0);

    struct Case {
        unsigned int step;
        bool flash;
        bool box;
    };
    // The steps add up to timer values of 0, 724, 725, 1223, 3824 and 3825. Modulo 1223 these are
    // 0, 724, 725, 0, 155 and 156, and the flash shows below 725. The box needs more than 3824, so
    // the last two cases differ only in the box.
    for (Case c : {Case{0, true, false}, Case{724, true, false}, Case{1, false, false},
                   Case{498, true, false}, Case{2601, true, false}, Case{1, true, true}}) {
        update(ship, c.step);
        auto const picture = draw(ship);
        // Looked up anew for each case, because the update has moved the stars.
        auto const off_star = empty_pixel(dots(ship));
        const std::uint32_t sky = ScreenRig::at(picture, off_star.first, off_star.second);
        // 0xff000044 over black leaves red at 0x44.
        EXPECT_NEAR(channel(sky, 24), c.flash ? 0x44 : 0, 1) << "timer " << ship.get_timer();
        // The mask keeps green and blue, so the flash may add nothing but red.
        EXPECT_EQ(sky & 0x00FFFF00u, 0u);
        EXPECT_EQ(ScreenRig::at(picture, 136, 120) == kWarningBox, c.box)
            << "timer " << ship.get_timer();
    }

    while (!ship.get_message()->complete()) update(ship, 16);
    // The message is typed into the box from (188, 128), 8 x 16 pixels a letter.
    auto const typed = draw(ship);
    EXPECT_EQ(ScreenRig::at(typed, 188, 128), kLetter);
    // The far corner of the first letter's cell: 188 + 7 and 128 + 15.
    EXPECT_EQ(ScreenRig::at(typed, 195, 143), kLetter);
    EXPECT_EQ(ScreenRig::at(typed, 187, 128), kWarningBox);
    update(ship, 16, {Button::B});
    ASSERT_EQ(ship.get_state(), State::FadeOut);
    // The streaks shrink to dots again while the fade's timer stands still, so the 500 ms below
    // are all it counts.
    for (int i = 0; i < 200; ++i) update(ship, 0);
    update(ship, 500);

    // Black at alpha 500 * 255 / 1000 = 127 over the stars.
    auto const field = dots(ship);
    auto const picture = draw(ship);
    int checked = 0;
    for (auto const& [at, dot] : field) {
        // Only stars at full brightness are used, so the fade is the only thing dimming them: a
        // red of 255 should come out as 128.
        if (dot.count != 1 || dot.alpha != 255 || !inside(at)) continue;
        const std::uint32_t pixel = ScreenRig::at(picture, at.first, at.second);
        EXPECT_NEAR(channel(pixel, 24), channel(dot.color, 24) * (255 - 127) / 255, 2);
        ++checked;
    }
    EXPECT_GT(checked, 10);
    EXPECT_NE(ScreenRig::at(picture, 136, 120), kWarningBox) << "the box goes with the warning";
}

}  // namespace

namespace {

// Waiting for the scan after the fade, the ship says so in a line at the
// bottom, but only once the wait is long enough to notice.
TEST_F(ShipDrawingTest, AWaitForTheScanLongEnoughToNoticeIsSaidInALine) {
    ShipScreen ship{GameState(5u)};
    // A is passed in every frame to get past the message. The loop ends when update() returns
    // false, which means the screen is done, or after 20000 frames.
    for (int i = 0; i < 20000 && update(ship, 16, {Button::A}); ++i) {
    }
    ASSERT_EQ(ship.get_state(), State::FadeOut);
    std::vector<std::uint32_t> const faded = draw(ship);
    rig.graphics->clear();
    ship.draw(*rig.graphics);
    // One step short of the limit the picture must equal the faded one exactly.
    ship.draw_waiting(*rig.graphics, ShipScreen::kNoticeWait - 1);
    EXPECT_EQ(rig.pixels(), faded);
    // Drawn again from an empty picture, so the line is the only possible difference from `faded`.
    rig.graphics->clear();
    ship.draw(*rig.graphics);
    ship.draw_waiting(*rig.graphics, ShipScreen::kNoticeWait);
    std::vector<std::uint32_t> const said = rig.pixels();
    int letters = 0;
    for (int y = 0; y < Graphics::kViewHeight; ++y) {
        for (int x = 0; x < Graphics::kViewWidth; ++x) {
            if (ScreenRig::at(said, x, y) != ScreenRig::at(faded, x, y)) {
                // Counts changed pixels, not characters. All of them must lie in rows 420 to 435,
                // the height of one line of 16-pixel letters.
                ++letters;
                EXPECT_GE(y, 420);
                EXPECT_LT(y, 436);
            }
        }
    }
    EXPECT_GT(letters, 0);
}

}  // namespace
