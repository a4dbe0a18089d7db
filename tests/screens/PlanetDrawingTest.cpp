/*
 * Draws a planet screen and checks single pixels of the picture: sky, stars, gauge, crystal count,
 * hint, menu, teleport effects and creatures. The fixture writes test images in flat colours, so
 * the colour of a pixel tells what was drawn there. Tests bring the screen to a known moment
 * through update with chosen buttons and frame times, then draw and read the pixels. Stars shift
 * with the camera, so their places are worked out from where it stands at that moment.
 */
#include "ScreenRig.h"

#include "screens/PlanetScreen.h"
#include "support/TempContent.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <set>
#include <utility>

using Button = Input::Button;

namespace {

constexpr std::uint32_t kSky = 0x222034FF;
constexpr std::uint32_t kGauge = 0xD8FF00FF;
constexpr std::uint32_t kWhite = 0xFFFFFFFF;
constexpr std::uint32_t kPanel = 0x0000FFFF;
constexpr std::uint32_t kIcon = 0xFF00FFFF;

// Blends one channel the way the renderer does, to within rounding.
int blend(int source, int destination, int alpha) {
    // With alpha 127, 0xFF over 0x22 gives (255 * 127 + 34 * 128) / 255 = 144.
    return (source * alpha + destination * (255 - alpha)) / 255;
}

// Colours are packed as 0xRRGGBBAA, so shift 24 gives red, 16 green and 8 blue. The shift binds
// tighter than the mask: channel(kSky, 8) is 0x34.
int channel(std::uint32_t color, int shift) { return static_cast<int>(color >> shift & 0xFF); }

// Only the screen's own primitives and a few flat test images show: no
// terrain, player or creature sheets exist here, so the world draws nothing.
class PlanetDrawingTest : public ::testing::Test {
protected:
    // Members are torn down in reverse order, so the test images outlive the rig and the screen.
    TempContent content;
    ScreenRig rig;
    std::unique_ptr<PlanetScreen> screen = copy_of_prototype();

    void SetUp() override {
        content.write_png("text-tiny.png", 128, 48, [](int, int) { return kWhite; });
        // Gauge pieces see-through so the fill shows; frame 3 the crystal icon.
        content.write_png("ui.png", 32, 8, [](int x, int) { return x >= 24 ? kIcon : 0u; });
        // The panel is the lower 112 rows of this sheet; the rows above differ in colour, so a
        // panel cut from the wrong place shows up.
        content.write_png("alerts.png", 240, 336,
                          [](int, int y) { return y >= 224 ? kPanel : 0xFF0000FFu; });
    }

    bool update(std::initializer_list<Button> presses = {}, unsigned int elapsed = 16) {
        return screen->update(rig.frame(presses), *rig.audio, elapsed);
    }

    std::vector<std::uint32_t> draw() {
        rig.graphics->clear();
        screen->draw(*rig.graphics);
        return rig.pixels();
    }

    // Where the star field lies for the current camera, to keep checks off the stars.
    std::set<std::pair<int, int>> star_pixels() {
        std::set<std::pair<int, int>> out;
        int const cx = static_cast<int>(screen->get_camera().x);
        int const cy = static_cast<int>(screen->get_camera().y);
        // The camera is cut to whole pixels before the division, which cuts again; other rounding
        // would put a star one pixel off. A camera at y 600 lifts the stars by 150.
        for (PlanetScreen::Star const& star : screen->get_stars())
            out.insert({star.x - cx / 16, star.y - cy / 4});
        return out;
    }

    // A pixel of open sky: no star on it.
    std::pair<int, int> sky_pixel(int x, int y) {
        // The search goes right until it is clear of stars, so the x returned can be larger than
        // the one asked for.
        auto const stars = star_pixels();
        while (stars.count({x, y})) ++x;
        return {x, y};
    }

    void open_teleport() {
        // One crystal is enough on the first planet; without it the last Start would be refused.
        collect_crystals(*screen, rig, 1);
        ASSERT_EQ(screen->get_collected(), 1);
        update({Button::Start});
        update({Button::Down});
        update({Button::Start});
        ASSERT_EQ(screen->get_state(), PlanetScreen::Teleporting);
    }
};

TEST_F(PlanetDrawingTest, SkyStarsAndTheHud) {
    auto const picture = draw();
    // Worked out before the loop below moves the camera, so that it fits this picture.
    auto const [sx, sy] = sky_pixel(300, 200);
    EXPECT_EQ(ScreenRig::at(picture, sx, sy), kSky);

    // Stars follow the camera at 1/16 horizontally and 1/4 vertically: at the
    // landing the camera is at the top of the planet, then lower down.
    for (double camera_y : {screen->get_camera().y, 600.0}) {
        screen->get_camera().y = camera_y;
        auto const sky = draw();
        int visible = 0;
        for (auto [x, y] : star_pixels()) {
            // Passes over stars near or beyond the edges, and with them the rows of the gauge and
            // the count.
            if (x < 40 || x >= 480 || y < 20 || y >= 400) continue;
            ++visible;
            const std::uint32_t pixel = ScreenRig::at(sky, x, y);
            // Star channels lie between 200 and 255, far above the sky's red of 0x22 and blue of
            // 0x34, so no exact star colour is needed.
            EXPECT_GE(channel(pixel, 24), 200) << x << "," << y << " camera y " << camera_y;
            EXPECT_GE(channel(pixel, 8), 200) << x << "," << y << " camera y " << camera_y;
        }
        EXPECT_GT(visible, 0) << camera_y;
    }

    // Power gauge: 2 pixels per charge from (6, 6), 4 rows high.
    EXPECT_EQ(ScreenRig::at(picture, 6, 6), kGauge);
    // Ten charges fill columns 6 to 25 and rows 6 to 9. This is the last pixel of the fill, and
    // the next two checks lie just outside it.
    EXPECT_EQ(ScreenRig::at(picture, 25, 9), kGauge);
    EXPECT_NE(ScreenRig::at(picture, 26, 6), kGauge);
    EXPECT_NE(ScreenRig::at(picture, 6, 10), kGauge);

    // The count "0" ends at width - 12, the icon right after it.
    EXPECT_EQ(ScreenRig::at(picture, 492, 4), kWhite);
    // The picture is 512 wide and a glyph 8 by 8, so the digit fills columns 492 to 499 and rows 4
    // to 11.
    EXPECT_EQ(ScreenRig::at(picture, 499, 11), kWhite);
    EXPECT_NE(ScreenRig::at(picture, 491, 4), kWhite);
    EXPECT_EQ(ScreenRig::at(picture, 500, 4), kIcon);
    EXPECT_EQ(ScreenRig::at(picture, 507, 11), kIcon);
}

TEST_F(PlanetDrawingTest, TwoDigitCountEndsBeforeTheIcon) {
    collect_crystals(*screen, rig, 12);
    ASSERT_EQ(screen->get_collected(), 12);
    auto const picture = draw();
    // The right end stays at 500, so a second digit moves the start 8 pixels left, from 492 to
    // 484.
    EXPECT_EQ(ScreenRig::at(picture, 484, 4), kWhite);
    EXPECT_NE(ScreenRig::at(picture, 483, 4), kWhite);
    EXPECT_EQ(ScreenRig::at(picture, 500, 4), kIcon);
}

TEST_F(PlanetDrawingTest, HintShowsCentredForFiveSecondsOfExploring) {
    screen->show_hint("abc");
    auto picture = draw();
    // Three glyphs are 24 pixels wide: (512 - 24) / 2 = 244 is the first column and 267 the last.
    EXPECT_EQ(ScreenRig::at(picture, 244, 420), kWhite);
    EXPECT_EQ(ScreenRig::at(picture, 267, 427), kWhite);
    EXPECT_NE(ScreenRig::at(picture, 243, 420), kWhite);
    EXPECT_NE(ScreenRig::at(picture, 268, 420), kWhite);

    // A frame counts for 64 ms at most, so the time is built up in steps: 78 * 64 = 4992, and 8 ms
    // more reach 5000.
    for (int i = 0; i < 78; ++i) update({}, 64);
    ASSERT_EQ(screen->get_hint_timer(), 4992);
    EXPECT_EQ(ScreenRig::at(draw(), 244, 420), kWhite);
    update({}, 8);
    EXPECT_NE(ScreenRig::at(draw(), 244, 420), kWhite);
}

TEST_F(PlanetDrawingTest, MenuVeilAndSlidingPanel) {
    // A frame of 0 ms opens the menu before the panel has begun to slide.
    update({Button::Start}, 0);
    ASSERT_EQ(screen->get_state(), PlanetScreen::MenuOpen);
    auto picture = draw();
    auto const [sx, sy] = sky_pixel(300, 200);
    const std::uint32_t veiled = ScreenRig::at(picture, sx, sy);
    // Black at alpha 0x55 leaves two thirds of the sky: red goes from 34 to 22 and blue from 52 to
    // 34.
    EXPECT_NEAR(channel(veiled, 24), blend(0, 0x22, 0x55), 2);
    EXPECT_NEAR(channel(veiled, 8), blend(0, 0x34, 0x55), 2);
    // The veil covers the picture to its last pixel on every side.
    auto const stars = star_pixels();
    std::vector<std::pair<int, int>> bare;
    // The 512 steps are spread over 448 rows, so i * 447 / 511 rises by at most one and skips no
    // row on the left and right sides.
    for (int i = 0; i < 512; ++i) {
        for (auto [x, y] : {std::pair{0, i * 447 / 511}, std::pair{511, i * 447 / 511},
                            std::pair{i, 0}, std::pair{i, 447}}) {
            if (!stars.count({x, y}) && ScreenRig::at(picture, x, y) != veiled)
                bare.push_back({x, y});
        }
    }
    // The message is put together only on failure, when bare has a first element.
    EXPECT_TRUE(bare.empty()) << bare.size() << " edge pixels unveiled, the first at "
                              << bare.front().first << "," << bare.front().second;
    EXPECT_EQ(ScreenRig::at(picture, 6, 6), kGauge) << "the HUD stays over the veil";
    EXPECT_NE(ScreenRig::at(picture, 200, 447), kPanel) << "the panel starts below the picture";

    update({}, 64);
    picture = draw();
    // 64 ms have lifted the panel 64 pixels, from 448 to 384.
    EXPECT_EQ(ScreenRig::at(picture, 136, 384), kPanel);
    EXPECT_NE(ScreenRig::at(picture, 136, 383), kPanel);

    // At that pace 320 ms would carry the panel past 304, so this also shows that it stops.
    for (int i = 0; i < 4; ++i) update({}, 64);
    picture = draw();
    EXPECT_EQ(ScreenRig::at(picture, 136, 304), kPanel) << "the panel rests at 304";
    EXPECT_EQ(ScreenRig::at(picture, 375, 415), kPanel);
    EXPECT_NE(ScreenRig::at(picture, 135, 304), kPanel);
    EXPECT_NE(ScreenRig::at(picture, 136, 303), kPanel);
    EXPECT_NE(ScreenRig::at(picture, 376, 304), kPanel);
    EXPECT_EQ(ScreenRig::at(picture, 192, 328), kWhite) << "\"Explore\"";
    EXPECT_EQ(ScreenRig::at(picture, 192 + 14 * 8 - 1, 343), kWhite) << "\"Return to ship\"";
    EXPECT_EQ(ScreenRig::at(picture, 184, 328), kWhite) << "cursor on Explore";
    EXPECT_EQ(ScreenRig::at(picture, 184, 336), kPanel);

    // The entries are one glyph apart, so the cursor drops 8 rows, from 328 to 336.
    update({Button::Down});
    picture = draw();
    EXPECT_EQ(ScreenRig::at(picture, 184, 328), kPanel);
    EXPECT_EQ(ScreenRig::at(picture, 184, 336), kWhite) << "cursor on Return to ship";
}

TEST_F(PlanetDrawingTest, TeleportGlowThenWhiteFade) {
    open_teleport();
    for (int i = 0; i < 62; ++i) update({}, 64);
    update({}, 32);
    ASSERT_EQ(screen->get_teleport_timer(), 4000);

    int const cx = static_cast<int>(screen->get_camera().x);
    int const cy = static_cast<int>(screen->get_camera().y);
    // The glow covers the standing player's 16 x 32 pixels about its feet, and no more.
    Player const& player = screen->get_player();
    ASSERT_FALSE(player.ducking);
    // Right and bottom are one past the last pixel of the box.
    int const left = static_cast<int>(player.x - 8) - cx;
    int const top = static_cast<int>(player.y - 32) - cy;
    int const right = static_cast<int>(player.x + 8) - cx;
    int const bottom = static_cast<int>(player.y) - cy;
    // The checks read one pixel beyond the box, which must still be inside the picture.
    ASSERT_TRUE(left >= 1 && right < 512 && top >= 1 && bottom < 448);
    auto picture = draw();
    auto const stars = star_pixels();
    for (auto [x, y] : {std::pair{left, top}, std::pair{right - 1, bottom - 1}}) {
        if (stars.count({x, y})) continue;
        const std::uint32_t pixel = ScreenRig::at(picture, x, y);
        // The glow is 0xFFCC33 at alpha 127, which gives red 144, green 117 and blue 51. The sky's
        // own blue is 52, so red and green are what tell the glow from bare sky.
        EXPECT_NEAR(channel(pixel, 24), blend(0xFF, 0x22, 127), 2);
        EXPECT_NEAR(channel(pixel, 16), blend(0xCC, 0x20, 127), 2);
        EXPECT_NEAR(channel(pixel, 8), blend(0x33, 0x34, 127), 2);
    }
    for (auto [x, y] : {std::pair{right, top}, std::pair{left - 1, top}, std::pair{left, top - 1},
                        std::pair{left - 1, bottom - 1}, std::pair{right - 1, bottom}}) {
        if (!stars.count({x, y})) {
            EXPECT_EQ(ScreenRig::at(picture, x, y), kSky) << x << "," << y;
        }
    }

    // 8500 ms: the glow is opaque under a white fade of alpha 127.
    for (int i = 0; i < 70; ++i) update({}, 64);
    // 4000 + 70 * 64 + 20 = 8500.
    update({}, 20);
    ASSERT_EQ(screen->get_teleport_timer(), 8500);
    picture = draw();
    const std::uint32_t glow = ScreenRig::at(picture, left, top);
    EXPECT_NEAR(channel(glow, 24), 255, 1);
    // White at alpha 127 over the opaque glow lifts green from 204 to 229 and blue from 51 to 152;
    // red is full already.
    EXPECT_NEAR(channel(glow, 16), blend(0xFF, 0xCC, 127), 2);
    EXPECT_NEAR(channel(glow, 8), blend(0xFF, 0x33, 127), 2);
    auto const [sx, sy] = sky_pixel(300, 100);
    EXPECT_NEAR(channel(ScreenRig::at(picture, sx, sy), 24), blend(0xFF, 0x22, 127), 2);
    EXPECT_EQ(ScreenRig::at(picture, 6, 6), kGauge) << "the HUD stays over the fade";
}

TEST_F(PlanetDrawingTest, EnemiesAreDrawnOnBothSidesOfTheSeam) {
    constexpr std::uint32_t kCreature = 0x00FF00FFu;
    // One colour for the whole sheet, so it does not matter which creature or frame is drawn.
    content.write_png("sprites.png", 80, 256, [](int, int) { return kCreature; });
    // With the camera at -100, creatures at the planet's start show 100 pixels
    // in, and those at its end just left of them.
    Enemy const* start = nullptr;
    Enemy const* end = nullptr;
    for (Enemy const& enemy : screen->get_enemies()) {
        // These limits keep both creatures in view: x below 380 shows left of column 480, and x
        // above 16300 right of column 12.
        if (!start && enemy.x < 380) start = &enemy;
        if (!end && enemy.x > 16300) end = &enemy;
    }
    ASSERT_TRUE(start && end);
    for (Enemy const* enemy : {start, end}) {
        screen->get_camera().x = -100;
        screen->get_camera().y = enemy->y - 200;
        int const cy = static_cast<int>(screen->get_camera().y);
        auto const picture = draw();
        // The planet is 16384 wide, so its far end is seen from -100 as if the camera stood at
        // 16284.
        int const x = static_cast<int>(enemy->x - 4) - (enemy == start ? -100 : 16284);
        int const y = static_cast<int>(enemy->y - 6) - cy;
        EXPECT_EQ(ScreenRig::at(picture, x, y), kCreature) << "creature at x " << enemy->x;
    }
}

}  // namespace
