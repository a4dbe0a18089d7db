/*
 * Draws small planets through the software renderer and compares single pixels with the flat
 * colours of home-made sprite sheets. A test lays tiles, picks their sprites, opens a view and
 * reads back the picture for a given top-left corner in planet pixels. Covered are the seam where
 * the columns wrap, the back walls, the space above and below the grid, and items lying over
 * tiles.
 */
#include "support/TileRows.h"

#include "engine/Graphics.h"
#include "engine/HeadlessDevices.h"
#include "support/TempContent.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace {

// Test sheets: every frame is one flat colour. The back walls (frames 100 to
// 103) cover their whole cell; every other terrain frame covers only the top
// half of its cell, so that a frame drawn over a back wall leaves both visible.
std::uint32_t terrain_colour(int frame) {
    return (static_cast<std::uint32_t>(frame + 1) << 24) | 0x408000FFu;
}

std::uint32_t object_colour(int frame) {
    // Frame 1 gives 0xF00220FF. The blue byte 0x20 keeps objects apart from terrain, whose blue is
    // 0.
    return 0xF0002000u | (static_cast<std::uint32_t>(frame + 1) << 16) | 0xFFu;
}

constexpr std::uint32_t kBlack = 0x000000FFu;

class PlanetDrawing : public testing::Test {
protected:
    void SetUp() override {
        // The drivers are chosen first because SDL reads them when the video subsystem starts.
        HeadlessDevices::choose_drivers();
        SDL_InitSubSystem(SDL_INIT_VIDEO);
        content.write_png("terrain.png", 256, 128, [](int x, int y) -> std::uint32_t {
            // The sheet holds 16 frames to a row, so frame 100 starts at x 64, y 96.
            const int frame = (y / 16) * 16 + x / 16;
            const bool back_wall = frame >= 100 && frame <= 103;
            return back_wall || y % 16 < 8 ? terrain_colour(frame) : 0u;
        });
        content.write_png("objects.png", 128, 16, [](int x, int) { return object_colour(x / 16); });
        planet = planet_from_rows({}, 0, 0);
    }

    void TearDown() override {
        // The window and renderer have to go while the video subsystem is still up.
        graphics.reset();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    void open(int width, int height) {
        Graphics::Config config;
        config.fullscreen = false;
        config.accelerated = false;
        config.vsync = false;
        config.title = "planet";
        config.width = width;
        config.height = height;
        graphics = std::make_unique<Graphics>(config);
        ASSERT_TRUE(graphics->usable()) << graphics->reason();
    }

    std::vector<std::uint32_t> picture_at(int x, int y) {
        // Clearing removes the previous picture, since tests take several from one window.
        graphics->clear();
        planet->draw(*graphics, x, y);
        int const w = graphics->width();
        std::vector<std::uint32_t> pixels(static_cast<std::size_t>(w) * graphics->height());
        // The format packs each pixel as 0xRRGGBBAA, the same layout as the colour helpers, so
        // values compare directly. A row takes w * 4 bytes.
        SDL_RenderReadPixels(graphics->renderer(), nullptr, SDL_PIXELFORMAT_RGBA8888, pixels.data(),
                             w * 4);
        return pixels;
    }

    std::uint32_t at(std::vector<std::uint32_t> const& pixels, int x, int y) const {
        return pixels[static_cast<std::size_t>(y) * graphics->width() + x];
    }

    TempContent content;
    std::unique_ptr<Planet> planet;
    std::unique_ptr<Graphics> graphics;
};

}  // namespace

TEST_F(PlanetDrawing, ViewLeftOfTheSeamShowsTheLastColumn) {
    lay_rows(*planet, {"SS"}, 0, 0);
    // Column 1023 is the left neighbour of column 0, so it has to be set before the sprites are
    // picked: the frames depend on which sides are joined.
    planet->set_tile(1023, 0, Planet::Tile::Surface);
    planet->pick_sprite(1023, 0, 3);  // right only: 0 + 3
    planet->pick_sprite(0, 0, 1);     // both sides: 4 + 1
    planet->pick_sprite(1, 0, 2);     // left only: 8 + 2
    open(64, 32);

    // One pixel of column 1023 shows at x 0, column 0 fills 1 to 16 and column 1 fills 17 to 32.
    auto const pixels = picture_at(-1, 0);
    EXPECT_EQ(at(pixels, 0, 0), terrain_colour(3));
    EXPECT_EQ(at(pixels, 1, 0), terrain_colour(5));
    EXPECT_EQ(at(pixels, 16, 7), terrain_colour(5));
    EXPECT_EQ(at(pixels, 17, 0), terrain_colour(10));
    EXPECT_EQ(at(pixels, 32, 0), terrain_colour(10));
    EXPECT_EQ(at(pixels, 33, 0), kBlack);
    EXPECT_EQ(at(pixels, 5, 8), kBlack);
    // The planet is 1024 * 16 = 16384 pixels round, so these corners are the same place as -1,
    // whole turns away.
    EXPECT_EQ(picture_at(16383, 0), pixels);
    EXPECT_EQ(picture_at(-16385, 0), pixels);
    EXPECT_EQ(picture_at(16383 + 16384 * 2, 0), pixels);
}

TEST_F(PlanetDrawing, RockStandsOnItsBackWallAndCavesDoNot) {
    planet->set_tile(2, 1, Planet::Tile::Rock);
    planet->set_tile(0, 1, Planet::Tile::Cave);
    planet->pick_sprite(2, 1, 2);  // isolated rock: 64 + 12 + 2
    planet->pick_sprite(0, 1, 1);  // open cave: 80 + 12 + 1
    open(64, 48);

    auto pixels = picture_at(0, 0);
    EXPECT_EQ(at(pixels, 40, 18), terrain_colour(78));
    EXPECT_EQ(at(pixels, 40, 28), terrain_colour(102));
    EXPECT_EQ(at(pixels, 8, 18), terrain_colour(93));
    EXPECT_EQ(at(pixels, 8, 28), kBlack);

    // A view 4 pixels right of and 5 above the top-left corner moves the cells accordingly.
    pixels = picture_at(4, -5);
    // The rock's cell, x 32 to 47 and y 16 to 31, now covers x 28 to 43 and y 21 to 36; the black
    // samples lie just outside.
    EXPECT_EQ(at(pixels, 28, 21), terrain_colour(78));
    EXPECT_EQ(at(pixels, 27, 21), kBlack);
    EXPECT_EQ(at(pixels, 28, 20), kBlack);
    EXPECT_EQ(at(pixels, 43, 36), terrain_colour(102));
    EXPECT_EQ(at(pixels, 44, 36), kBlack);
}

TEST_F(PlanetDrawing, BelowThePlanetIsWallAboveItNothing) {
    lay_rows(*planet, {"~~~"}, 0, 0);
    for (int c = 0; c < 3; ++c) {
        planet->pick_sprite(c, 0, 0);
    }
    open(32, 48);

    auto pixels = picture_at(0, 4080);
    for (int x = 0; x < 32; ++x) {
        EXPECT_EQ(at(pixels, x, 15), kBlack) << x;
        EXPECT_EQ(at(pixels, x, 16), terrain_colour(0)) << x;
        EXPECT_EQ(at(pixels, x, 24), terrain_colour(100)) << x;
        EXPECT_EQ(at(pixels, x, 32), terrain_colour(0)) << x;
        EXPECT_EQ(at(pixels, x, 47), terrain_colour(100)) << x;
    }

    pixels = picture_at(0, -32);
    int const cave_frame = planet->get_tile(1, 0).sprite;
    for (int x = 0; x < 32; ++x) {
        EXPECT_EQ(at(pixels, x, 0), kBlack) << x;
        EXPECT_EQ(at(pixels, x, 31), kBlack) << x;
        EXPECT_EQ(at(pixels, x, 32), terrain_colour(planet->get_tile(x / 16, 0).sprite)) << x;
    }
    // The loop takes its frames from the planet itself, so this pins one to a number: 80 for a
    // cave, 4 for neighbours on both sides, 0 for the pick.
    EXPECT_EQ(cave_frame, 84);
}

TEST_F(PlanetDrawing, ItemsShowFromBothSidesOfTheSeamOverTheTiles) {
    planet->set_tile(6, 9, Planet::Tile::Cave);
    planet->pick_sprite(6, 9, 0);
    // The item's position is the middle of its bottom edge: (104, 160) covers x 96 to 111 and y
    // 144 to 159, exactly the cave tile at (6, 9).
    planet->items.emplace_back(Item::Type::Crystal, 104, 160, 1);
    open(320, 64);

    auto const lit = [this](std::vector<std::uint32_t> const& pixels, std::uint32_t colour) {
        int count = 0;
        for (std::uint32_t p : pixels) {
            count += p == colour;
        }
        return count;
    };

    const std::uint32_t cave = terrain_colour(planet->get_tile(6, 9).sprite);

    // Left edge of the view at 16200: the crystal at x 104 stands as if at 16488.
    auto pixels = picture_at(16200, 100);
    // 256 is one whole 16 x 16 sprite, so a crystal drawn twice or cut off at the seam would fail.
    // No cave pixel is left because the crystal hides the tile.
    EXPECT_EQ(lit(pixels, object_colour(1)), 256);
    EXPECT_EQ(lit(pixels, cave), 0);
    EXPECT_EQ(at(pixels, 280, 44), object_colour(1));
    EXPECT_EQ(at(pixels, 295, 59), object_colour(1));
    EXPECT_EQ(at(pixels, 279, 44), kBlack);
    EXPECT_EQ(at(pixels, 296, 59), kBlack);

    pixels = picture_at(0, 100);
    EXPECT_EQ(lit(pixels, object_colour(1)), 256);
    EXPECT_EQ(lit(pixels, cave), 0);
    EXPECT_EQ(at(pixels, 96, 44), object_colour(1));

    pixels = picture_at(-10, 100);
    EXPECT_EQ(lit(pixels, object_colour(1)), 256);
    EXPECT_EQ(at(pixels, 106, 44), object_colour(1));
    EXPECT_EQ(at(pixels, 105, 44), kBlack);
}
