/*
 * Checks that conversion from double to int and the adding of time steps stop at the ends of the
 * int range instead of overflowing.
 */
#include "engine/Util.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

constexpr int kMax = std::numeric_limits<int>::max();
constexpr int kMin = std::numeric_limits<int>::min();

TEST(Saturate, CutsTowardZeroInsideTheRangeAndHoldsAtItsEnds) {
    struct Case {
        double value;
        int expected;
    } const cases[] = {
        {0.0, 0},
        {1.9, 1},
        {-1.9, -1},
        {16383.99, 16383},
        {-4000.5, -4000},
        {2147483646.9, kMax - 1},
        {2147483647.0, kMax},
        {3e9, kMax},
        {1e300, kMax},
        {-2147483648.0, kMin},
        {-2147483648.9, kMin},
        {-3e9, kMin},
        {-1e300, kMin},
        {std::nan(""), 0},
    };
    // Inside the range the fraction is dropped, so 2147483646.9 gives kMax - 1; not-a-number gives
    // 0.
    for (auto const& c : cases) {
        EXPECT_EQ(Util::saturate_int(c.value), c.expected) << c.value;
    }
}

TEST(Saturate, TimersStopAtTheLargestInt) {
    EXPECT_EQ(Util::add_saturated(0, 16), 16);
    // This sum lands exactly on kMax; the next would pass it by one, and the last step alone is
    // larger than an int can hold.
    EXPECT_EQ(Util::add_saturated(kMax - 64, 64), kMax);
    EXPECT_EQ(Util::add_saturated(kMax - 63, 64), kMax);
    EXPECT_EQ(Util::add_saturated(kMax, 4000000000u), kMax);
}

}  // namespace
