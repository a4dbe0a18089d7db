#include "routes/Place.h"

#include "support/TilePicture.h"
#include "world/Item.h"
#include "world/Planet.h"
#include "world/TileGrid.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Columns 1022, 1023, 0, 1, 2, 3 of the planet's last four rows.
TilePicture bottom_rows() {
    return TilePicture({"......",  //
                        "....#.",  //
                        "......",  //
                        "SS#.SS"},
                       1022, Planet::kRows - 4);
}

struct Drop {
    double x;
    double y;
    Place expected;
};

}  // namespace

// Where a player dropped at (x, y) lands: the first solid tile under either
// column of its box (4 px each side of x), across the seam; row kRows when
// nothing is under it.
TEST(Place, APlayerLandsOnTheFirstTileUnderItsBox) {
    // Columns 1022, 1023, 0, 1, 2 from row 100.
    TilePicture const picture({"......",  //
                               "......",  //
                               ".#....",  //
                               "...#..",  //
                               "......",  //
                               "....#."},
                              1022, 100);
    Drop const drops[] = {
        {16 * 1023 + 8, 0, {1023, 102}},
        {2, 0, {1023, 102}},  // the box reaches over the seam into column 1023
        {16 * 1 + 8, 0, {1, 103}},
        {16 * 1 + 8, 16 * 103, {1, 103}},  // standing on it
        {16 * 2 + 3, 0, {1, 103}},         // 1 px of the box over column 1
        {16 * 2 + 4, 0, {2, 105}},
        {16 * 1 + 8, 16 * 104, {1, Planet::kRows}},
    };
    for (Drop const& drop : drops) {
        Place const landed = Place::landing_place(*picture, drop.x, drop.y);
        EXPECT_EQ(landed, drop.expected) << "dropped at " << drop.x << ", " << drop.y << ": "
                                         << landed.column << ", " << landed.row;
    }
}

// A standing place: a solid tile with the two above it open, within the grid,
// the columns wrapping at the seam.
TEST(Place, AStandingPlaceIsASolidTileUnderTwoOpenOnes) {
    constexpr int kBottom = Planet::kRows - 1;
    struct Case {
        Place place;
        bool standing;
    };
    Case const cases[] = {
        {{1022, kBottom}, true},  // the bottom row
        {{0, kBottom}, true},
        {{-2, kBottom}, true},  // 1022 again, across the seam
        {{1024, kBottom}, true},
        {{1, kBottom}, false},  // open
        {{2, kBottom}, false},  // the tile two above is solid
        {{2, kBottom - 2}, true},
        {{3, kBottom}, true},
        {{0, Planet::kRows}, false},  // the rock under the grid is no place
        {{0, -1}, false},
    };
    TilePicture const picture = bottom_rows();
    for (Case const& c : cases) {
        EXPECT_EQ(Place::standing(*picture, c.place.column, c.place.row), c.standing)
            << c.place.column << ", " << c.place.row;
    }
}

// A crystal counts at a standing place when its box holds the feet of a
// player standing anywhere within 1 px of the middle of the column: its
// bottom on the tile's top, its middle at most 7 px off the column's.
TEST(Place, ACrystalCountsWhereItsBoxHoldsFeetWithinTheTolerance) {
    constexpr int kBottom = Planet::kRows - 1;
    constexpr double kFeet = 16.0 * kBottom;
    struct Case {
        double x;
        double y;
        int node;  // -1: it counts nowhere
    };
    Case const cases[] = {
        {16 * 1022 + 8, kFeet, TileGrid::node(1022, kBottom)},
        {16 * 1023 + 1, kFeet, TileGrid::node(1023, kBottom)},  // 7 px left
        {16 * 0 + 15, kFeet, TileGrid::node(0, kBottom)},       // 7 px right
        {16 * 0 + 15.5, kFeet, -1},
        {16 * 1023 + 0.5, kFeet, -1},
        {16 * 3 + 8, kFeet - 0.5, -1},  // above the floor
        {16 * 1 + 8, kFeet, -1},        // over the open tile
        {16 * 2 + 8, kFeet, -1},        // under the block
        {16 * 2 + 8, kFeet - 32, TileGrid::node(2, kBottom - 2)},
    };
    for (Case const& c : cases) {
        TilePicture picture = bottom_rows();
        picture.planet->items.emplace_back(Item::Type::Crystal, c.x, c.y, 0);
        std::vector<int> const expected =
            c.node < 0 ? std::vector<int>{} : std::vector<int>{c.node};
        EXPECT_EQ(Place::crystal_nodes(*picture), expected) << c.x << ", " << c.y;
    }
}
