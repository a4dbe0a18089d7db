/*
 * Checks the drawing primitives by the pixels they leave on a canvas, in two ways. A table of
 * parameterised cases each draws one opaque white shape on a fresh canvas and compares the whole
 * set of lit pixels with a set that is written out or built by the small helpers here. A set can't
 * show how often a pixel was plotted, so the separate blend tests draw with half-transparent
 * colours and judge the number of plots from the brightness that results.
 */
#include "support/Canvas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using Pixels = std::set<std::pair<int, int>>;

// Colours are packed as red, green, blue, alpha from the top byte down, so these two differ only
// in alpha: 0xFF replaces what is below, 0x80 mixes with it.
constexpr unsigned int kWhite = 0xFFFFFFFFu;
constexpr unsigned int kHalfWhite = 0xFFFFFF80u;

// Pixels of the rows [y0, y1] with span [x_from(y), x_to(y)].
Pixels spans(int y0, int y1, std::function<std::pair<int, int>(int)> const& span) {
    // Both ends of the row range and of each span are inclusive. A span whose start is greater
    // than its end adds nothing.
    Pixels out;
    for (int y = y0; y <= y1; ++y) {
        auto const [from, to] = span(y);
        for (int x = from; x <= to; ++x) out.insert({x, y});
    }
    return out;
}

// Gives the one-pixel border of a box whose corners are both inclusive, unlike the far corner
// passed to draw_rect. Corner pixels satisfy two of the conditions but are inserted once.
Pixels outline(int x0, int y0, int x1, int y1) {
    Pixels out;
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            if (x == x0 || x == x1 || y == y0 || y == y1) out.insert({x, y});
        }
    }
    return out;
}

// One row of the table: the name becomes the test's suffix, so it has to be unique and made of
// characters GoogleTest accepts in test names.
struct Case {
    std::string name;
    std::function<void(Graphics&)> draw;
    Pixels expected;
};

// GoogleTest finds this by argument-dependent lookup and prints the name for a failing case
// instead of a dump of the struct's bytes.
void PrintTo(Case const& c, std::ostream* out) { *out << c.name; }

class PrimitivesTest : public ::testing::TestWithParam<Case> {};

TEST_P(PrimitivesTest, LightsExactlyTheExpectedPixels) {
    Canvas canvas;
    GetParam().draw(*canvas.graphics);
    // Set equality fails on a stray pixel as well as on a missing one.
    EXPECT_EQ(canvas.lit(), GetParam().expected);
}

// Mirrors each offset over both axes and the diagonal, giving up to eight pixels around the
// centre. Offsets on an axis or diagonal coincide with their mirrors and the set merges them: {2,
// 1} gives eight pixels, {3, 0} and {1, 1} give four each.
Pixels circle_points(std::vector<std::pair<int, int>> const& octant, int cx, int cy) {
    Pixels out;
    for (auto const& [x, y] : octant) {
        for (int sx : {-1, 1}) {
            for (int sy : {-1, 1}) {
                out.insert({cx + sx * x, cy + sy * y});
                out.insert({cx + sx * y, cy + sy * x});
            }
        }
    }
    return out;
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, PrimitivesTest,
    ::testing::
        Values(Case{"PixelAt",
                    [](Graphics& g) {
                        g.draw_pixel({7, 9}, kWhite);
                    },
                    {{7, 9}}},
               Case{"LineShallow",
                    [](Graphics& g) {
                        // The slope is 1/3, so y is 0.33 at x = 1 and rounds to 0, and 0.67 at x =
                        // 2 and rounds to 1.
                        g.draw_line({0, 0}, {3, 1}, kWhite);
                    },
                    {{0, 0}, {1, 0}, {2, 1}, {3, 1}}},
               Case{"LineShallowReversed",
                    [](Graphics& g) {
                        // Swapping the end points must not change which pixels are lit.
                        g.draw_line({3, 1}, {0, 0}, kWhite);
                    },
                    {{0, 0}, {1, 0}, {2, 1}, {3, 1}}},
               Case{"LineHalfRoundsUp",
                    [](Graphics& g) {
                        // At x = 1 the exact y is 0.5, which has to become 1.
                        g.draw_line({0, 0}, {2, 1}, kWhite);
                    },
                    {{0, 0}, {1, 1}, {2, 1}}},
               Case{"LineSteep",
                    [](Graphics& g) {
                        // Here y is the longer axis, so there is one pixel per row and x is the
                        // rounded coordinate.
                        g.draw_line({0, 0}, {1, 3}, kWhite);
                    },
                    {{0, 0}, {0, 1}, {1, 2}, {1, 3}}},
               Case{"LineSteepReversed",
                    [](Graphics& g) {
                        g.draw_line({1, 3}, {0, 0}, kWhite);
                    },
                    {{0, 0}, {0, 1}, {1, 2}, {1, 3}}},
               Case{"LineDiagonalFalling",
                    [](Graphics& g) {
                        g.draw_line({10, 13}, {13, 10}, kWhite);
                    },
                    {{10, 13}, {11, 12}, {12, 11}, {13, 10}}},
               // Halves round away from zero also when the minor coordinate falls.
               Case{"LineFallingHalf",
                    [](Graphics& g) {
                        // At x = 11 the exact y is 10.5, which goes to 11 although the line is
                        // heading towards 10.
                        g.draw_line({10, 11}, {12, 10}, kWhite);
                    },
                    {{10, 11}, {11, 11}, {12, 10}}},
               Case{"LineRow",
                    [](Graphics& g) {
                        g.draw_line({5, 2}, {1, 2}, kWhite);
                    },
                    {{1, 2}, {2, 2}, {3, 2}, {4, 2}, {5, 2}}},
               Case{"LineColumn",
                    [](Graphics& g) {
                        g.draw_line({4, 1}, {4, 3}, kWhite);
                    },
                    {{4, 1}, {4, 2}, {4, 3}}},
               Case{"LinePoint",
                    [](Graphics& g) {
                        g.draw_line({6, 6}, {6, 6}, kWhite);
                    },
                    {{6, 6}}},
               Case{"RectFilled",
                    [](Graphics& g) {
                        // The second corner is exclusive: {20, 15} fills columns up to 19 and rows
                        // up to 14.
                        g.draw_rect({10, 10}, {20, 15}, kWhite, true);
                    },
                    spans(10, 14,
                          [](int) {
                              return std::pair{10, 19};
                          })},
               Case{"RectOutline",
                    [](Graphics& g) {
                        g.draw_rect({10, 10}, {20, 15}, kWhite, false);
                    },
                    outline(10, 10, 19, 14)},
               Case{"CircleRadius2",
                    [](Graphics& g) {
                        g.draw_circle({20, 20}, 2, kWhite, false);
                    },
                    circle_points({{2, 0}, {1, 1}}, 20, 20)},
               Case{"CircleRadius3",
                    [](Graphics& g) {
                        // The expected ring has 12 pixels, four from {3, 0} and eight from {2, 1};
                        // for each of them the horizontal and vertical distances from the centre
                        // add up to 3.
                        g.draw_circle({20, 20}, 3, kWhite, false);
                    },
                    circle_points({{3, 0}, {2, 1}}, 20, 20)},
               Case{"CircleRadius0",
                    [](Graphics& g) {
                        g.draw_circle({20, 20}, 0, kWhite, false);
                    },
                    {{20, 20}}},
               Case{"CircleNegative",
                    [](Graphics& g) { g.draw_circle({20, 20}, -1, kWhite, true); },
                    {}},
               Case{
                   "DiscRadius3",
                   [](Graphics& g) {
                       g.draw_circle({20, 20}, 3, kWhite, true);
                   },
                   spans(17, 23,
                         [](int y) {
                             // The width shrinks by one on each side per row away from the centre:
                             // row 20 covers 17 to 23, row 18 covers 19 to 21, and row 17 is the
                             // single pixel at 20.
                             int const half = 3 - std::abs(y - 20);
                             return std::pair{20 - half, 20 + half};
                         })},
               Case{"TriangleFlatTopSkipsTopRow",
                    [](Graphics& g) { g.draw_triangle({0, 0}, {10, 0}, {5, 10}, kWhite, true); },
                    spans(1, 10,
                          [](int y) {
                              // Edges step by 0.5 from the apex (5, 10) upwards.
                              float const half = 0.5f * static_cast<float>(10 - y);
                              // lroundf takes halves away from zero, so both ends of a half-pixel
                              // span move right: at y = 1 half is 4.5, and 0.5 to 9.5 becomes 1 to
                              // 10.
                              return std::pair{static_cast<int>(std::lroundf(5.0f - half)),
                                               static_cast<int>(std::lroundf(5.0f + half))};
                          })},
               Case{"TrianglePointUp",
                    [](Graphics& g) { g.draw_triangle({5, 0}, {0, 10}, {10, 10}, kWhite, true); },
                    spans(0, 10,
                          [](int y) {
                              // The apex is at the top here, so the half width grows with y, from
                              // 0 in row 0 to 5 in row 10. Unlike the flat-topped case, the first
                              // row is expected.
                              float const half = 0.5f * static_cast<float>(y);
                              return std::pair{static_cast<int>(std::lroundf(5.0f - half)),
                                               static_cast<int>(std::lroundf(5.0f + half))};
                          })},
               Case{"TriangleOneRow",
                    [](Graphics& g) { g.draw_triangle({3, 5}, {8, 5}, {12, 5}, kWhite, true); },
                    {{3, 5}}},
               Case{"TriangleSplit",
                    [](Graphics& g) { g.draw_triangle({0, 0}, {10, 5}, {0, 10}, kWhite, true); },
                    spans(0, 10,
                          [](int y) {
                              // The right edge moves two columns per row out to the vertex (10, 5)
                              // and back again: 8 at y = 4, 10 at y = 5, 8 at y = 6.
                              return std::pair{0, y <= 5 ? 2 * y : 2 * (10 - y)};
                          })},
               Case{"TriangleOutline",
                    [](Graphics& g) { g.draw_triangle({0, 0}, {3, 0}, {0, 3}, kWhite, false); },
                    {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {0, 1}, {0, 2}, {0, 3}, {2, 1}, {1, 2}}}),
    [](::testing::TestParamInfo<Case> const& info) { return info.param.name; });

// Half-transparent white over black: a pixel plotted once is lighter than
// black, a pixel plotted twice lighter still.
std::uint32_t red_of(std::uint32_t pixel) { return pixel >> 24; }

// The offset (2, 1) has eight distinct mirror images, so (22, 21) serves as the once-plotted
// shade. The offset (3, 0) equals its own mirror over one axis, so each of its four pixels is hit
// twice. With radius 0 all the mirror images fall on the centre, which must therefore end up
// lighter than two plots make it.
TEST(PrimitivesBlend, OutlineCircleBlendsItsAxisPointsTwice) {
    Canvas canvas;
    canvas.graphics->draw_circle({20, 20}, 3, kHalfWhite, false);
    canvas.graphics->draw_circle({40, 40}, 0, kHalfWhite, false);
    auto const once = red_of(canvas.at(22, 21));
    auto const twice = red_of(canvas.at(23, 20));
    EXPECT_GT(once, 0u);
    EXPECT_GT(twice, once);
    for (auto const& [x, y] : std::vector<std::pair<int, int>>{{17, 20}, {20, 17}, {20, 23}}) {
        EXPECT_EQ(red_of(canvas.at(x, y)), twice) << x << "," << y;
    }
    for (auto const& [x, y] : std::vector<std::pair<int, int>>{{18, 19}, {19, 22}, {21, 18}}) {
        EXPECT_EQ(red_of(canvas.at(x, y)), once) << x << "," << y;
    }
    EXPECT_GT(red_of(canvas.at(40, 40)), twice);
}

// Row 20 passes through the centre and must be lighter than the others. Rows 21 and 18 stand for
// the two sides of it and must show the single-plot shade.
TEST(PrimitivesBlend, DiscBlendsOnlyItsMiddleRowTwice) {
    Canvas canvas;
    canvas.graphics->draw_circle({20, 20}, 3, kHalfWhite, true);
    auto const once = red_of(canvas.at(20, 21));
    EXPECT_GT(once, 0u);
    EXPECT_GT(red_of(canvas.at(18, 20)), once);
    EXPECT_EQ(red_of(canvas.at(19, 18)), once);
}

// Both triangles have their middle vertex between the other two in height, at rows 5 and 7, where
// an upper and a lower part meet. A row shared by both parts would be blended twice and add a
// second shade. The triangles must not overlap for the same reason; the first ends at column 10
// and the second starts at 20.
TEST(PrimitivesBlend, SplitTriangleDrawsNoRowTwice) {
    Canvas canvas;
    canvas.graphics->draw_triangle({0, 0}, {10, 5}, {0, 10}, kHalfWhite, true);
    canvas.graphics->draw_triangle({30, 0}, {20, 7}, {40, 20}, kHalfWhite, true);
    auto const pixels = canvas.pixels();
    std::set<std::uint32_t> shades;
    for (auto const& [x, y] : canvas.lit()) shades.insert(pixels[y * canvas.width() + x]);
    EXPECT_EQ(shades.size(), 1u);
}

TEST(PrimitivesBlend, LinesBlendOverWhatIsDrawn) {
    Canvas canvas;
    canvas.graphics->draw_rect({0, 0}, {10, 10}, 0x0000FFFFu, true);
    canvas.graphics->draw_line({0, 5}, {9, 5}, 0xFF000080u);
    std::uint32_t const pixel = canvas.at(4, 5);
    // Red can only come from the line and blue only from the opaque rectangle under it, so both
    // being present proves that the line mixed with it instead of replacing it.
    EXPECT_GT(pixel >> 24, 0u);
    EXPECT_GT((pixel >> 8) & 0xFF, 0u);
}

}  // namespace
