/*
 * Checks the two passes that reshape caves, smooth_caves and smooth_peaks, on small patterns laid
 * into an otherwise uniform planet. Each planet gets one pass, and blocks of tiles are then read
 * back as text. Columns past 1023 continue at column 0, both in the passes and in the reading.
 */
#include "support/TileRows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The kinds of a block of tiles, in the notation of TileRows.h.
std::vector<std::string> rows_at(Planet const& planet, int column, int row, int width, int height) {
    std::vector<std::string> rows;
    for (int r = row; r < row + height; ++r) {
        std::string line;
        for (int c = column; c < column + width; ++c) {
            switch (planet.get_tile(c, r).value) {
            case Planet::Tile::Rock:
                line += '#';
                break;
            case Planet::Tile::Cave:
                line += '~';
                break;
            case Planet::Tile::Surface:
                line += 'S';
                break;
            case Planet::Tile::Block:
                line += 'B';
                break;
            default:
                line += '.';
                break;
            }
        }
        rows.push_back(line);
    }
    return rows;
}

using Rows = std::vector<std::string>;

}  // namespace

TEST(SmoothCaves, OneStepCountsRockInTheOldGrid) {
    auto planet = planet_from_rows({"~~~", "~#~", "~~~"}, 60, 100, Planet::Tile::Rock);
    planet->set_tile(50, 100, Planet::Tile::Cave);
    planet->set_tile(200, 0, Planet::Tile::Cave);
    planet->set_tile(300, 255, Planet::Tile::Cave);
    lay_rows(*planet, {"SSS", "S#S", "SSS"}, 500, 100);
    lay_rows(*planet, {".#."}, 700, 100);
    lay_rows(*planet, {"~"}, 1023, 50);

    planet->smooth_caves();

    // The results fit one rule for rock and caves: a tile ends as rock when at least six of the
    // nine tiles in its 3x3 block were rock. The lower corners reach six only with the centre's
    // old rock, although the centre opens in the same step.
    EXPECT_EQ(rows_at(*planet, 59, 99, 5, 5), (Rows{"#####", "##~##", "#~~~#", "##~##", "#####"}));
    EXPECT_EQ(planet->get_tile(50, 100).value, Planet::Tile::Rock);
    // Row -1 does not count, so the rock beside a cave in row 0 opens up.
    EXPECT_EQ(rows_at(*planet, 197, 0, 7, 2), (Rows{"##~~~##", "#######"}));
    EXPECT_EQ(planet->get_tile(300, 255).value, Planet::Tile::Cave);
    // Surface stays as it is and does not count as rock, so the middle tile has only itself and
    // opens.
    EXPECT_EQ(rows_at(*planet, 499, 99, 5, 5), (Rows{"#####", "#SSS#", "#S~S#", "#SSS#", "#####"}));
    EXPECT_EQ(rows_at(*planet, 699, 100, 5, 1), (Rows{"#.#.#"}));
    EXPECT_EQ(planet->get_tile(1023, 50).value, Planet::Tile::Rock);
}

TEST(SmoothCaves, CountsAcrossTheSeam) {
    auto planet = planet_from_rows({"~~", "~~"}, 1023, 20, Planet::Tile::Rock);
    planet->smooth_caves();
    EXPECT_EQ(rows_at(*planet, 1022, 19, 4, 4), (Rows{"####", "#~~#", "#~~#", "####"}));

    auto lone = planet_from_rows({"~~~~~", "~~~~~", "~~~~~"}, 1022, 20, Planet::Tile::Cave);
    // Across the seam the block is two columns wide: its middle row counts six rock tiles and
    // stays, its end rows count four and open.
    lay_rows(*lone, {"##", "##", "##"}, 1023, 20);
    lone->smooth_caves();
    EXPECT_EQ(rows_at(*lone, 1022, 20, 4, 3), (Rows{"~~~~", "~##~", "~~~~"}));
}

TEST(SmoothPeaks, RemovesCavesBetweenTwoOpenTiles) {
    auto planet = planet_from_rows({".~.~~.~S.~", "", "~~~~~~"}, 10, 70, Planet::Tile::Empty);
    lay_rows(*planet, {"~."}, 0, 80);
    planet->set_tile(1023, 80, Planet::Tile::Empty);
    planet->set_tile(5, 255, Planet::Tile::Cave);

    planet->smooth_peaks();

    // Only the left and right neighbours matter. Each cave of the pair has the other beside it and
    // stays, and so does the one next to S, since Surface is not open.
    EXPECT_EQ(rows_at(*planet, 10, 70, 10, 1), (Rows{"...~~.~S.."}));
    EXPECT_EQ(rows_at(*planet, 10, 72, 6, 1), (Rows{"~~~~~~"}));
    EXPECT_EQ(planet->get_tile(0, 80).value, Planet::Tile::Empty);
    EXPECT_EQ(planet->get_tile(5, 255).value, Planet::Tile::Cave);
}
