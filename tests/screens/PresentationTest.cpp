/*
 * Tests the small drawing and timing pieces on their own: text that appears letter by letter,
 * menus, backdrops and particles. Each is drawn through the rig and read back as pixels, with
 * solid images so that edges can be checked to the pixel. Setup writes the font and clears the
 * picture once; later draws in a test add to what is there unless it clears again.
 */
#include "ScreenRig.h"

#include "engine/AppearingText.h"
#include "engine/Backdrop.h"
#include "engine/Menu.h"
#include "engine/ParallaxBackdrop.h"
#include "engine/Particle.h"
#include "engine/Text.h"
#include "support/TempContent.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// An opaque black pixel after drawing means that nothing was drawn there.
constexpr std::uint32_t kBlack = 0x000000FF;
constexpr std::uint32_t kWhite = 0xFFFFFFFF;

class PresentationTest : public ::testing::Test {
protected:
    TempContent content;
    ScreenRig rig;

    void SetUp() override {
        // A font whose every cell is solid white, so drawn text shows as boxes.
        content.write_png("font.png", 128, 96, [](int, int) { return kWhite; });
        rig.graphics->clear();
    }
};

TEST_F(PresentationTest, AppearingTextBeepsOncePerRevealedStepUntilTheEnd) {
    AppearingText text("abc");
    std::vector<unsigned int> beeps;
    std::vector<std::uint64_t> shown;
    std::vector<bool> complete;
    // A letter appears every 30 ms, so with steps of 10 ms the beeps fall on indices 2, 5 and 8,
    // at 30, 60 and 90 ms.
    for (int step = 0; step < 15; ++step) {
        text.update(*rig.audio, 10);
        beeps.push_back(rig.audio->times_played("beep.wav"));
        shown.push_back(text.shown());
        complete.push_back(text.complete());
    }
    EXPECT_EQ(beeps, (std::vector<unsigned int>{0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 3, 3, 3, 3}));
    EXPECT_EQ(shown[2], 1u);
    EXPECT_EQ(shown[8], 3u);
    // All three letters show at 90 ms; the message counts as fully there from 120 ms.
    EXPECT_FALSE(complete[10]);
    EXPECT_TRUE(complete[11]);
}

TEST_F(PresentationTest, AppearingTextRevealingEverythingAtOnceIsSilent) {
    AppearingText text("abc");
    text.update(*rig.audio, 1000);
    // The count comes from the age alone, 1000 / 30 = 33, and isn't limited to the three letters
    // of the message.
    EXPECT_EQ(text.shown(), 33u);
    EXPECT_EQ(rig.audio->times_played("beep.wav"), 0u);

    AppearingText longer("abcdefghij");
    // 95 ms reveal three letters in a single update, and the message isn't finished, so this
    // update does beep.
    longer.update(*rig.audio, 95);
    EXPECT_EQ(rig.audio->times_played("beep.wav"), 1u) << "one beep however many letters appeared";
}

TEST_F(PresentationTest, AppearingTextDrawsOnlyTheRevealedLetters) {
    const Text font("font.png", 8, 16);
    AppearingText text("ab\ncd");
    text.draw(*rig.graphics, font, 10, 20);
    EXPECT_EQ(ScreenRig::at(rig.pixels(), 10, 20), kBlack);

    // At 60 ms two letters are out. With 8 by 16 cells they fill columns 10 to 25 and rows 20 to
    // 35.
    text.age = 60;
    text.draw(*rig.graphics, font, 10, 20);
    auto picture = rig.pixels();
    EXPECT_EQ(ScreenRig::at(picture, 10, 20), kWhite);
    EXPECT_EQ(ScreenRig::at(picture, 25, 35), kWhite);
    EXPECT_EQ(ScreenRig::at(picture, 26, 20), kBlack);

    // An age far beyond the end must not draw past the text. The second line covers rows 36 to 51
    // and also stops at column 25.
    text.age = 100000;
    text.draw(*rig.graphics, font, 10, 20);
    picture = rig.pixels();
    EXPECT_EQ(ScreenRig::at(picture, 25, 51), kWhite) << "the second line";
    EXPECT_EQ(ScreenRig::at(picture, 26, 36), kBlack) << "no more than the message";
}

TEST_F(PresentationTest, MenuDrawsItsEntriesAndCursor) {
    Menu menu("font.png");
    menu.add_entry("Explore");
    menu.add_entry("Return to ship");
    menu.next();
    menu.draw(*rig.graphics, 100, 200);
    auto const picture = rig.pixels();
    // Entries start 16 pixels right of the menu's x, which leaves room for the 8-pixel cursor, and
    // are 16 rows apart. "Explore" takes 56 pixels, columns 116 to 171.
    EXPECT_EQ(ScreenRig::at(picture, 116, 200), kWhite);
    EXPECT_EQ(ScreenRig::at(picture, 116 + 7 * 8 - 1, 215), kWhite);
    EXPECT_EQ(ScreenRig::at(picture, 116 + 7 * 8, 200), kBlack) << "\"Explore\" has seven letters";
    EXPECT_EQ(ScreenRig::at(picture, 100, 200), kBlack) << "no cursor on the first entry";
    EXPECT_EQ(ScreenRig::at(picture, 100, 216), kWhite);
    EXPECT_EQ(ScreenRig::at(picture, 108, 216), kBlack);
    EXPECT_EQ(ScreenRig::at(picture, 116 + 14 * 8 - 1, 231), kWhite);
}

TEST_F(PresentationTest, MenuSelectionStaysWithinItsEntries) {
    // With no entries, moving either way leaves the selection at 0 and drawing shows no cursor.
    Menu empty("font.png");
    empty.next();
    empty.prev();
    EXPECT_EQ(empty.selected(), 0u);
    empty.draw(*rig.graphics, 0, 0);
    EXPECT_EQ(ScreenRig::at(rig.pixels(), 0, 0), kBlack);

    Menu menu("font.png");
    for (char const* entry : {"a", "b", "c"}) menu.add_entry(entry);
    menu.prev();
    EXPECT_EQ(menu.selected(), 0u);
    // An index out of range is ignored, not moved to the last entry.
    menu.select(5);
    EXPECT_EQ(menu.selected(), 0u);
    menu.select(2);
    EXPECT_EQ(menu.selected(), 2u);
    menu.next();
    EXPECT_EQ(menu.selected(), 2u);
    // Adding an entry keeps the selection but gives next() somewhere to go.
    menu.add_entry("d");
    EXPECT_EQ(menu.selected(), 2u);
    menu.next();
    EXPECT_EQ(menu.selected(), 3u);
}

TEST_F(PresentationTest, BackdropFillsThePicture) {
    // Stretched to 512 by 448, each source column becomes 128 pixels wide, so the colours meet at
    // column 256. Checking 255 and 256 also shows that the edge isn't blurred.
    content.write_png("back.png", 4, 4,
                      [](int x, int) { return x < 2 ? 0xFF0000FFu : 0x0000FFFFu; });
    Backdrop("back.png").draw(*rig.graphics);
    auto const picture = rig.pixels();
    EXPECT_EQ(ScreenRig::at(picture, 0, 0), 0xFF0000FFu);
    EXPECT_EQ(ScreenRig::at(picture, 255, 447), 0xFF0000FFu);
    EXPECT_EQ(ScreenRig::at(picture, 256, 0), 0x0000FFFFu);
    EXPECT_EQ(ScreenRig::at(picture, 511, 447), 0x0000FFFFu);
}

TEST_F(PresentationTest, ParallaxBackdropTilesFromItsScrolledStart) {
    // A strip whose first column is red, the rest green.
    content.write_png("strip.png", 256, 32,
                      [](int x, int) { return x == 0 ? 0xFF0000FFu : 0x00FF00FFu; });
    ParallaxBackdrop strip("strip.png", 256, 32, 2.0);
    // The factor divides the camera: 100 / 2 puts the first copy at -50, its red column out of
    // sight. The large y has no effect on the row.
    strip.draw(*rig.graphics, 100, 999);
    auto const picture = rig.pixels();
    std::vector<int> red;
    for (int x = 0; x < 512; ++x) {
        if (ScreenRig::at(picture, x, 0) == 0xFF0000FFu) red.push_back(x);
    }
    EXPECT_EQ(red, (std::vector<int>{206, 462})) << "copies start at -50, 206 and 462";
    EXPECT_EQ(ScreenRig::at(picture, 0, 0), 0x00FF00FFu);
    EXPECT_EQ(ScreenRig::at(picture, 511, 31), 0x00FF00FFu);
    EXPECT_EQ(ScreenRig::at(picture, 0, 32), kBlack) << "never tiled vertically";

    rig.graphics->clear();
    // A camera left of the origin moves the start right, to column 50, and no copy is placed
    // before it.
    strip.draw(*rig.graphics, -100, 0);
    EXPECT_EQ(ScreenRig::at(rig.pixels(), 49, 0), kBlack) << "nothing left of the start";
    EXPECT_EQ(ScreenRig::at(rig.pixels(), 50, 0), 0xFF0000FFu);

    // Far along, the copies still line up with the start: -100000 + 391 * 256 = 96.
    rig.graphics->clear();
    ParallaxBackdrop("strip.png", 256, 32, 1.0).draw(*rig.graphics, 100000, 0);
    auto const far = rig.pixels();
    EXPECT_EQ(ScreenRig::at(far, 96, 0), 0xFF0000FFu);
    EXPECT_EQ(ScreenRig::at(far, 352, 0), 0xFF0000FFu);
    // Column 0 belongs to the copy that began at 96 - 256 = -160.
    EXPECT_EQ(ScreenRig::at(far, 0, 0), 0x00FF00FFu);
}

TEST_F(PresentationTest, ParticleFallsAndFades) {
    // The fifth value is added to vy per millisecond and the last is the lifetime in milliseconds.
    // The colour is passed as a signed int, hence the cast.
    Particle particle(10.5f, 20.0f, 0.1f, 0.0f, 0.001f, static_cast<int>(0xFFFFFFFFu), 100);
    particle.update(10);
    EXPECT_FLOAT_EQ(particle.y, 20.0f) << "moved by the velocity from before the update";
    EXPECT_FLOAT_EQ(particle.vy, 0.01f);
    EXPECT_FLOAT_EQ(particle.x, 11.5f);
    EXPECT_FLOAT_EQ(particle.vx, 0.1f);
    EXPECT_EQ(particle.age, 10);

    // The age is now 50 of 100. The particle has moved to about (15.5, 20.4), so the pixel is read
    // at (15, 20).
    particle.update(40);
    particle.draw(*rig.graphics);
    const std::uint32_t pixel =
        ScreenRig::at(rig.pixels(), static_cast<int>(particle.x), static_cast<int>(particle.y));
    int const red = static_cast<int>(pixel >> 24);
    EXPECT_NEAR(red, 127, 1) << "half its lifetime: alpha 127 over black";

    // It has no speed, so it is still at (5, 5) when its age of 150 passes the lifetime.
    Particle spent(5.0f, 5.0f, 0.0f, 0.0f, 0.0f, static_cast<int>(0xFFFFFFFFu), 100);
    spent.update(150);
    spent.draw(*rig.graphics);
    EXPECT_EQ(ScreenRig::at(rig.pixels(), 5, 5), kBlack) << "past its lifetime it stays invisible";
}

}  // namespace
