/*
 * Pins down how rectangles treat their edges, which differs by operation: touching edges do not
 * intersect, a point on an edge is contained, and drawing leaves out the right and bottom pixels.
 * Drawing is checked by comparing the set of lit pixels on a small canvas with one built by hand.
 * The last test covers `clamp`, including bounds given in the wrong order.
 */
#include "support/Canvas.h"
#include "world/Rect.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

TEST(Rect, ConstructorTakesLeftTopRightBottom) {
    Rect const r(1, 2, 3, 4);
    EXPECT_EQ(r.left, 1);
    EXPECT_EQ(r.top, 2);
    EXPECT_EQ(r.right, 3);
    EXPECT_EQ(r.bottom, 4);
    Rect const zero;
    EXPECT_EQ(zero.left + zero.top + zero.right + zero.bottom, 0);
}

struct IntersectCase {
    std::string name;
    Rect other;
    bool expected;
};

// GoogleTest finds this by argument lookup and prints the case's name in failures instead of its
// raw bytes.
void PrintTo(IntersectCase const& c, std::ostream* out) { *out << c.name; }

class RectIntersect : public ::testing::TestWithParam<IntersectCase> {};

TEST_P(RectIntersect, OnlyOverlappingInteriorsIntersect) {
    Rect const box(0, 0, 10, 10);
    EXPECT_EQ(box.intersect(GetParam().other), GetParam().expected);
    // Asked both ways round, since the answer must not depend on which box is the caller.
    EXPECT_EQ(GetParam().other.intersect(box), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Edges, RectIntersect,
    ::testing::Values(IntersectCase{"TouchingRight", Rect(10, 0, 20, 10), false},
                      IntersectCase{"TouchingBelow", Rect(0, 10, 10, 20), false},
                      IntersectCase{"TouchingCorner", Rect(10, 10, 20, 20), false},
                      IntersectCase{"OverlapSliver", Rect(9.999, 9.999, 20, 20), true},
                      IntersectCase{"Inside", Rect(2, 2, 3, 3), true},
                      IntersectCase{"Around", Rect(-5, -5, 15, 15), true},
                      IntersectCase{"FarLeft", Rect(-20, 0, -10, 10), false}),
    [](::testing::TestParamInfo<IntersectCase> const& info) { return info.param.name; });

TEST(Rect, ContainsIncludesEveryEdge) {
    Rect const box(0, 0, 10, 10);
    EXPECT_TRUE(box.contains(10, 10));
    EXPECT_TRUE(box.contains(0, 0));
    EXPECT_TRUE(box.contains(0, 10));
    EXPECT_TRUE(box.contains(5, 5));
    EXPECT_FALSE(box.contains(10.001, 5));
    EXPECT_FALSE(box.contains(5, -0.001));
}

TEST(Rect, DrawShiftsByTheOffsetAndTruncatesTowardZero) {
    Canvas canvas(32, 32);
    // From (0, 2) to (3, 5): flooring would put the left edge off the picture.
    Rect(-0.5, 2.9, 3.7, 5.2).draw(*canvas.graphics, 0, 0, 0xFFFFFFFFu, false);
    std::set<std::pair<int, int>> expected;
    for (int y = 2; y <= 4; ++y) {
        for (int x = 0; x <= 2; ++x) {
            // An unfilled 3 by 3 box lights its border, so the middle pixel (1, 3) stays dark.
            if (x != 1 || y != 3) expected.insert({x, y});
        }
    }
    EXPECT_EQ(canvas.lit(), expected);

    Canvas shifted(32, 32);
    // The offset is subtracted: 110 - 100 and 114 - 100 give columns 10 to 13, with 14 left out.
    Rect(110, 205, 114, 208).draw(*shifted.graphics, 100, 200, 0xFFFFFFFFu, true);
    std::set<std::pair<int, int>> filled;
    for (int y = 5; y <= 7; ++y) {
        for (int x = 10; x <= 13; ++x) filled.insert({x, y});
    }
    EXPECT_EQ(shifted.lit(), filled);
}

TEST(Clamp, LimitsToTheRange) {
    EXPECT_EQ(clamp(5, 0, 3), 3);
    EXPECT_EQ(clamp(-1, 0, 3), 0);
    EXPECT_EQ(clamp(2, 0, 3), 2);
    EXPECT_EQ(clamp(0, 0, 3), 0);
    // With low above high the low bound is tested first.
    EXPECT_EQ(clamp(-1, 5, 3), 5);
    // 4 is also above the high bound, yet the low test wins; 9 passes it and is cut to 3.
    EXPECT_EQ(clamp(4, 5, 3), 5);
    EXPECT_EQ(clamp(9, 5, 3), 3);
}

}  // namespace
