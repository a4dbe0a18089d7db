#include "routes/FloorExtent.h"

#include "support/TilePicture.h"
#include "support/TileRows.h"
#include "world/Planet.h"

#include <gtest/gtest.h>

#include <string>

// A floor is the run of standing places side by side that holds a place,
// named by its leftmost one and wrapping at the seam.
TEST(FloorExtent, AFloorRunsAcrossTheSeamToItsEnds) {
    // Columns 1021 to 4 from row 100: a floor on row 102 from 1022 to 1,
    // ended by a block on column 2, and lone places on the block and at 4.
    TilePicture const picture({"........",  //
                               ".....#..",  //
                               ".#####.#"},
                              1021, 100);
    struct Case {
        Place place;
        Place left;
        int width;
        int right;
    };
    Case const cases[] = {
        {{1022, 102}, {1022, 102}, 4, 1}, {{1023, 102}, {1022, 102}, 4, 1},
        {{1, 102}, {1022, 102}, 4, 1},    {{2, 101}, {2, 101}, 1, 2},
        {{4, 102}, {4, 102}, 1, 4},
    };
    for (Case const& c : cases) {
        FloorExtent const floor = FloorExtent::of(*picture, c.place);
        EXPECT_EQ(floor.left, c.left) << c.place.column;
        EXPECT_EQ(floor.width, c.width) << c.place.column;
        EXPECT_EQ(floor.right(), c.right) << c.place.column;
    }
}

// A floor all the way round has no leftmost place: it is named by column 0
// from wherever it is asked, and holds every column.
TEST(FloorExtent, AFloorAllTheWayRoundIsNamedByColumnZero) {
    TilePicture const picture({std::string(Planet::kColumns, 'S')}, 0, 100);
    for (int const column : {0, 1, 511, 1023}) {
        FloorExtent const floor = FloorExtent::of(*picture, {column, 100});
        EXPECT_EQ(floor.left, (Place{0, 100})) << column;
        EXPECT_EQ(floor.width, Planet::kColumns) << column;
        EXPECT_EQ(floor.right(), Planet::kColumns - 1) << column;
    }
}
