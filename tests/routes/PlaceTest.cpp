#include "routes/Place.h"

#include "support/TilePicture.h"
#include "world/Planet.h"

#include <gtest/gtest.h>

namespace {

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
