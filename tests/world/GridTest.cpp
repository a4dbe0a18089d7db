/*
 * Checks how the planet's grid is addressed, counted and searched, mostly on small text pictures
 * laid over an otherwise uniform planet. Columns wrap around while rows do not: above the grid
 * lies sky, below it rock. Lookups report the column that was asked for, not the wrapped one. The
 * solid-tile search is also compared with a plain pixel scan on a generated planet, and the
 * collision tests build on the same convention of reporting a miss as an Empty tile at -1, -1.
 */
#include "support/TileRows.h"

#include <gtest/gtest.h>

#include <random>

using Kind = Planet::Tile::Value;

namespace {

void expect_tile(Planet::Tile const& tile, Kind value, int x, int y, int sprite) {
    EXPECT_EQ(tile.value, value);
    EXPECT_EQ(tile.x, x);
    EXPECT_EQ(tile.y, y);
    EXPECT_EQ(tile.sprite, sprite);
}

}  // namespace

TEST(PlanetGrid, IndexWrapsColumnsAndKeepsRows) {
    auto planet = planet_from_rows({}, 0, 0);
    EXPECT_EQ(planet->index(0, 0), 0);
    EXPECT_EQ(planet->index(1023, 255), 255 * 1024 + 1023);
    // One step left of column 0 is column 1023, and -1025 lands there too after a full turn.
    // Wrapping leaves the row alone: 5 * 1024 + 7 in row 1 is still in row 1.
    EXPECT_EQ(planet->index(-1, 0), 1023);
    EXPECT_EQ(planet->index(1024, 3), 3 * 1024);
    EXPECT_EQ(planet->index(-1025, 2), 2 * 1024 + 1023);
    EXPECT_EQ(planet->index(5 * 1024 + 7, 1), 1024 + 7);
}

TEST(PlanetGrid, GetTileAnswersOutsideRowsAndKeepsTheColumnAsked) {
    auto planet = planet_from_rows({"#~"}, 0, 10);
    planet->pick_sprite(0, 10, 3);
    int const sprite = planet->get_tile(0, 10).sprite;
    // With a frame of 0 the checks below could not tell a frame that was carried over from one
    // that was dropped.
    ASSERT_NE(sprite, 0);

    expect_tile(planet->get_tile(1024, 10), Kind::Rock, 1024, 10, sprite);
    expect_tile(planet->get_tile(-1024, 10), Kind::Rock, -1024, 10, sprite);
    expect_tile(planet->get_tile(-1023, 10), Kind::Cave, -1023, 10, 0);
    expect_tile(planet->get_tile(-5, -1), Kind::Empty, -5, -1, 0);
    expect_tile(planet->get_tile(2000, 256), Kind::Rock, 2000, 256, 0);
}

TEST(PlanetGrid, TileOfAWorldPointFloorsBothCoordinates) {
    auto planet = planet_from_rows({}, 0, 0);
    planet->set_tile(1023, 6, Kind::Rock);
    planet->set_tile(1, 0, Kind::Cave);

    // Rounding toward zero would put -0.5 in column 0; flooring gives -1, which wraps to the rock
    // in column 1023. The y of 100 falls in row 6, as 100 / 16 = 6.25.
    expect_tile(planet->tile(-0.5, 100), Kind::Rock, -1, 6, 0);
    expect_tile(planet->tile(16383.5, 96), Kind::Rock, 1023, 6, 0);
    expect_tile(planet->tile(16.0, 15.999), Kind::Cave, 1, 0, 0);
    expect_tile(planet->tile(15.999, 0), Kind::Empty, 0, 0, 0);
    expect_tile(planet->tile(40, -0.1), Kind::Empty, 2, -1, 0);
    expect_tile(planet->tile(40, 4096), Kind::Rock, 2, 256, 0);
}

TEST(PlanetGrid, SetTileWritesTheWholeRecord) {
    auto planet = planet_from_rows({"S#"}, 0, 0, Kind::Rock);
    planet->pick_sprite(0, 0, 2);
    // The frame must be set beforehand, or the check that set_tile() clears it would prove
    // nothing.
    ASSERT_NE(planet->get_tile(0, 0).sprite, 0);
    planet->set_tile(0, 0, Kind::Cave);
    expect_tile(planet->get_tile(0, 0), Kind::Cave, 0, 0, 0);
}

TEST(PlanetGrid, WallIsSolidGroundOrBelowThePlanet) {
    auto planet = planet_from_rows({".~#SB"}, 0, 0);
    EXPECT_FALSE(planet->wall(0, 0));
    EXPECT_FALSE(planet->wall(1, 0));
    EXPECT_TRUE(planet->wall(2, 0));
    EXPECT_TRUE(planet->wall(3, 0));
    EXPECT_TRUE(planet->wall(4, 0));
    // 1028 wraps to column 4, the Block.
    EXPECT_TRUE(planet->wall(1028, 0));
    EXPECT_FALSE(planet->wall(2, -1));
    EXPECT_TRUE(planet->wall(0, 256));
}

TEST(PlanetGrid, NearbyCountsTheSquareWithWrapAndOutsideRows) {
    auto rock = planet_from_rows({}, 0, 0, Kind::Rock);
    // The square includes its centre. Around row 0 the three tiles of row -1 are sky and the other
    // six rock; a negative radius covers nothing.
    EXPECT_EQ(rock->nearby(5, 0, Kind::Empty, 1), 3);
    EXPECT_EQ(rock->nearby(5, 0, Kind::Rock, 1), 6);
    EXPECT_EQ(rock->nearby(5, 0, Kind::Empty, -1), 0);

    auto empty = planet_from_rows({"~..~", "~~.~"}, 1022, 254);
    // The three rocks are row 256 under the planet. In the next check columns 1023, 0 and 1 are
    // neighbours across the seam, with one cave in row 254 and two in row 255.
    EXPECT_EQ(empty->nearby(1023, 255, Kind::Rock, 1), 3);
    EXPECT_EQ(empty->nearby(0, 254, Kind::Cave, 1), 3);
    EXPECT_EQ(empty->nearby(1022, 254, Kind::Cave, 0), 1);
    EXPECT_EQ(empty->nearby(1, 254, Kind::Cave, 1), 2);
    EXPECT_EQ(empty->nearby(1, 254, Kind::Cave, 2), 3);
}

TEST(PlanetGrid, CheckTilesFindsTheFirstSolidTileInRowMajorPixelOrder) {
    // Rows 10 and 11 from column 10: a cave, then rock further right in the
    // first row; surface further left in the second.
    auto planet = planet_from_rows({".~.#", "S..."}, 10, 10);
    planet->pick_sprite(13, 10, 1);
    int const sprite = planet->get_tile(13, 10).sprite;

    // The first pixel row already crosses column 13, so its rock wins although the surface tile
    // lies further left. Starting at y = 176 skips row 10 and finds the surface.
    expect_tile(planet->check_tiles(160, 223, 160, 191), Kind::Rock, 13, 10, sprite);
    expect_tile(planet->check_tiles(160, 223, 176, 191), Kind::Surface, 10, 11, 0);
    expect_tile(planet->check_tiles(165, 207, 160, 175), Kind::Empty, -1, -1, 0);
    // A range whose end lies before its start holds no pixels and counts as a miss.
    expect_tile(planet->check_tiles(200, 100, 160, 175), Kind::Empty, -1, -1, 0);
    expect_tile(planet->check_tiles(160, 223, 175, 160), Kind::Empty, -1, -1, 0);
    expect_tile(planet->check_tiles(208, 208, 175, 175), Kind::Rock, 13, 10, sprite);
}

TEST(PlanetGrid, CheckTilesReportsUnreducedColumnsAndOutsideRows) {
    auto planet = planet_from_rows({"#"}, 1023, 3);
    expect_tile(planet->check_tiles(-20, -1, 48, 63), Kind::Rock, -1, 3, 0);
    expect_tile(planet->check_tiles(16368, 16400, 50, 50), Kind::Rock, 1023, 3, 0);
    expect_tile(planet->check_tiles(0, 40, -50, -1), Kind::Empty, -1, -1, 0);
    expect_tile(planet->check_tiles(-33, 40, -50, 4096), Kind::Rock, -1, 3, 0);
    // Starting at y = 100 passes under the rock in row 3, so the first hit is the ground below the
    // planet, in the leftmost column asked: -33 floors to -3.
    expect_tile(planet->check_tiles(-33, 40, 100, 4096), Kind::Rock, -3, 256, 0);
    expect_tile(planet->check_tiles(5, 5, 4100, 5000), Kind::Rock, 0, 256, 0);
}

TEST(PlanetGrid, CheckTilesMatchesAPixelByPixelScanOnAGeneratedPlanet) {
    auto planet = std::make_unique<Planet>(99u, Planet::kBuilt);
    auto const pixel_scan = [&planet](int x1, int x2, int y1, int y2) {
        for (int py = y1; py <= y2; ++py) {
            for (int px = x1; px <= x2; ++px) {
                // Integer division rounds toward zero, so negative pixels are floored by hand: -16
                // gives -(31 / 16) = -1 and -17 gives -(32 / 16) = -2.
                const int c = px >= 0 ? px / 16 : -((-px + 15) / 16);
                const int r = py >= 0 ? py / 16 : -((-py + 15) / 16);
                const Planet::Tile t = planet->get_tile(c, r);
                if (Planet::solid(t.value)) {
                    return t;
                }
            }
        }
        return Planet::Tile{Kind::Empty, -1, -1, 0};
    };
    std::mt19937 rng(5);
    // The corners reach past the seam and past both the top and bottom rows, and an extent of up
    // to 40 spans as many as four tiles.
    std::uniform_int_distribution<int> corner_x(-400, 16800);
    std::uniform_int_distribution<int> corner_y(-60, 4150);
    std::uniform_int_distribution<int> extent(0, 40);
    for (int i = 0; i < 3000; ++i) {
        int const x1 = corner_x(rng);
        int const y1 = corner_y(rng);
        int const x2 = x1 + extent(rng);
        int const y2 = y1 + extent(rng);
        const Planet::Tile expected = pixel_scan(x1, x2, y1, y2);
        SCOPED_TRACE(testing::Message() << x1 << ".." << x2 << " x " << y1 << ".." << y2);
        expect_tile(planet->check_tiles(x1, x2, y1, y2), expected.value, expected.x, expected.y,
                    expected.sprite);
    }
}

TEST(PlanetGrid, CollisionTestsTheTruncatedLeadingEdge) {
    // Column 1023 is rock in rows 5 and 6; column 0 stays open.
    auto planet = planet_from_rows({"#.", "#."}, 1023, 5);
    const Rect box(0.5, 80, 10, 100);

    expect_tile(planet->collision(box, 0, 0), Kind::Empty, -1, -1, 0);
    // The edge moves to -0.5, which truncates to pixel 0 in the open column. At -2.0 it is -1.5,
    // hence pixel -1 in the rock.
    expect_tile(planet->collision(box, -1.0, 0), Kind::Empty, -1, -1, 0);
    expect_tile(planet->collision(box, -2.0, 0), Kind::Rock, -1, 5, 0);
    // Only the horizontal move is tested when both are given.
    expect_tile(planet->collision(box, -1.0, 5000), Kind::Empty, -1, -1, 0);
    // 16366 + 1.9 truncates to 16367, the last pixel of column 1022, while 2.5 reaches 16368,
    // where the rock begins. The box's lower edge is truncated as well: 80.5 touches row 5, but
    // 79.9 stays in row 4.
    expect_tile(planet->collision(Rect(16360, 70, 16366, 80.5), 1.9, 0), Kind::Empty, -1, -1, 0);
    expect_tile(planet->collision(Rect(16360, 70, 16366, 80.5), 2.5, 0), Kind::Rock, 1023, 5, 0);
    expect_tile(planet->collision(Rect(16360, 60, 16366, 79.9), 2.5, 0), Kind::Empty, -1, -1, 0);
}

// A move of more than a tile (a fall at top speed in a frame of over 32 ms)
// meets the row or column of tiles it would step over, nearest first; a move
// of a tile or less tests only where it ends, as before.
TEST(PlanetGrid, AMoveOfMoreThanATileMeetsWhatItStepsOver) {
    // A floor one tile thick on row 30 under columns 20 to 22, a wall one
    // tile wide in column 25 on rows 27 to 29; all else open.
    auto planet = planet_from_rows({".....#", ".....#", ".....#", "###..."}, 20, 27);
    // Feet on row 29 falling 16.5 px would end on row 31, under the floor.
    expect_tile(planet->collision(Rect(330, 448, 338, 479.5), 0, 16.5), Kind::Rock, 20, 30, 0);
    expect_tile(planet->collision(Rect(330, 448, 338, 479.5), 0, 40), Kind::Rock, 20, 30, 0);
    // Rising from row 31 through it.
    expect_tile(planet->collision(Rect(330, 496.5, 338, 520), 0, -17), Kind::Rock, 20, 30, 0);
    // A tile or less: only where the move ends.
    expect_tile(planet->collision(Rect(330, 448, 338, 479.5), 0, 16), Kind::Rock, 20, 30, 0);
    // The floor starts at pixel 480, and 463 + 16 = 479 stops just short of it.
    expect_tile(planet->collision(Rect(330, 430, 338, 463), 0, 16), Kind::Empty, -1, -1, 0);
    // Across the wall, either way.
    expect_tile(planet->collision(Rect(380, 440, 396.5, 460), 20, 0), Kind::Rock, 25, 27, 0);
    // The left edge would end at 398, in column 24, having stepped over the wall at pixels 400 to
    // 415.
    expect_tile(planet->collision(Rect(418, 440, 430, 460), -20, 0), Kind::Rock, 25, 27, 0);
    // Nothing in the way: where it ends.
    expect_tile(planet->collision(Rect(330, 300, 338, 400), 0, 33), Kind::Empty, -1, -1, 0);
}

TEST(PlanetGrid, VerticalCollisionMeetsTheGroundBelowButNeverTheSkyAbove) {
    auto planet = planet_from_rows({"~#~"}, 20, 30);
    const Rect box(330, 400, 340, 470);
    // The bottom edge reaches 480, the first pixel of row 30. The box covers columns 20 and 21;
    // the cave is passed over and the rock beside it reported.
    expect_tile(planet->collision(box, 0, 10), Kind::Rock, 21, 30, 0);
    expect_tile(planet->collision(box, 0, 9), Kind::Empty, -1, -1, 0);
    expect_tile(planet->collision(Rect(300, 4060, 310, 4090), 0, 6.5), Kind::Rock, 18, 256, 0);
    // Above the grid there is only sky, so leaving through the top meets nothing.
    expect_tile(planet->collision(Rect(300, 4, 310, 20), 0, -30), Kind::Empty, -1, -1, 0);
    expect_tile(planet->collision(Rect(336.5, 500, 340, 500), 0, -20), Kind::Rock, 21, 30, 0);
}
