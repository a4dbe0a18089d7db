/*
 * Checks which frame pick_sprite chooses for a tile from its kind, its neighbours and a variant.
 * Each case draws a 3 x 3 picture, which is placed on an otherwise default planet before the
 * middle tile's frame is read back.
 */
#include "support/TileRows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The tile under test is the centre of a 3 x 3 picture whose top-left corner
// lies on (column, row).
struct FrameCase {
    char const* what;
    std::vector<std::string> rows;
    int variant;
    int frame;
    // The default position keeps the picture away from all edges; cases about wrapping or the
    // outer rows override it.
    int column = 500;
    int row = 100;
};

int frame_of(FrameCase const& c) {
    auto planet = planet_from_rows(c.rows, c.column, c.row);
    // Only the column wraps: a picture starting at 1023 has its centre in column 0. The row may
    // start at -1, in which case the picture's first line is left empty and the centre falls on
    // row 0.
    int const x = (c.column + 1) % Planet::kColumns;
    int const y = c.row + 1;
    planet->pick_sprite(x, y, c.variant);
    return planet->get_tile(x, y).sprite;
}

}  // namespace

TEST(PickSprite, ChoosesTheFrameFromKindAndNeighbours) {
    // Expected frames are a group base plus the variant. Rock that is open above, solid below and
    // closed only on the left gives 16 + 8 + 1 = 25. In row 255 the tile below lies outside the
    // grid and reads as rock, so with open sides the result is 16 + 12 = 28.
    const std::vector<FrameCase> cases = {
        {"surface, solid both sides", {"...", "#S#", "###"}, 2, 6},
        {"surface, neither side solid", {"...", ".S.", "###"}, 3, 15},
        {"surface, block on the left counts as solid", {"...", "BS~", "..."}, 0, 8},
        {"surface, right only", {"...", "~SS", "..."}, 1, 1},
        {"rock, open above, solid below, left only", {"...", "##~", ".#."}, 1, 25},
        {"rock, solid above and below, both sides", {".#.", "###", ".S."}, 0, 36},
        {"rock, solid above, open below, no sides", {".S.", "~#~", ".~."}, 3, 63},
        {"rock, open above and below, right only", {".~.", "~#B", "..."}, 2, 66},
        {"cave, open above, both sides closed", {"...", "#~~", "###"}, 0, 84},
        {"cave, open above, left only", {"#.#", "#~.", "..."}, 0, 88},
        {"cave, closed above, left only", {".#.", "#~.", "..."}, 1, 105},
        {"cave, closed above, right only", {".#.", ".~#", "..."}, 0, 96},
        {"cave, closed above, open both sides", {".~.", ".~.", "..."}, 2, 110},
        {"cave, closed all round", {"###", "#~#", "..."}, 1, 101},
        {"cave, only above-left open", {".##", "#~#", "..."}, 0, 112},
        {"cave, only above-right open", {"##.", "#~#", "..."}, 3, 123},
        {"cave, both upper corners open", {".#.", "~~S", "..."}, 2, 118},
        {"block keeps its frame", {"###", "#B#", "###"}, 3, 0},
        {"empty keeps its frame", {"###", "#.#", "###"}, 3, 0},
        {"row 255 sees rock below", {"...", ".#.", ""}, 0, 28, 500, 254},
        {"row 0 sees open sky above", {"", "~~~", ""}, 1, 85, 500, -1},
        {"column 0 reads column 1023 on its left", {"...", "#S.", "..."}, 0, 8, 1023},
        {"column 1023 reads column 0 on its right", {"...", ".S#", "..."}, 0, 0, 1022},
        {"cave in column 0 reads the upper-left corner in column 1023",
         {".##", "#~#", "..."},
         0,
         112,
         1023},
        {"cave in column 1023 reads the upper-right corner in column 0",
         {"##.", "#~#", "..."},
         0,
         120,
         1022},
    };
    for (FrameCase const& c : cases) {
        // A failing case does not stop the loop, so one run reports all wrong frames, each with
        // its description.
        EXPECT_EQ(frame_of(c), c.frame) << c.what;
    }
}
