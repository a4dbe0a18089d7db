#include "routes/RoutePlanner.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// Crystals collected by the route, counted where it takes them.
int collected(RoutePlanner const& planner, std::vector<std::uint8_t> const& crystals_at) {
    int total = 0;
    for (int place : planner.collected()) total += crystals_at[static_cast<std::size_t>(place)];
    return total;
}

// A route that boosts back up to where it has been collects nothing more
// there. On the surface S (10 crystals) one boost is left for either of two
// caves: from the empty cave A back up onto S, or from cave B (5) up into C,
// which drops onto E (7) as S does. Counting S twice makes the way through A
// look best (10 + 10 + 7); the way through B collects 22 crystals, A's 17.
TEST(RoutePlanner, ABoostBackToWhereTheRouteHasBeenCountsNothingTwice) {
    enum : int { S, A, B, C, E };
    using Arc = RoutePlanner::Arc;
    std::vector<int> const first = {0, 3, 4, 5, 6, 6};
    std::vector<Arc> const arcs = {Arc{A, 0}, Arc{B, 0}, Arc{E, 0},  // from S
                                   Arc{S, 1},                        // from A
                                   Arc{C, 1},                        // from B
                                   Arc{E, 0}};                       // from C
    std::vector<std::uint8_t> const crystals_at = {10, 0, 5, 0, 7};
    RoutePlanner const planner(first, arcs, crystals_at, S, 1);
    EXPECT_EQ(collected(planner, crystals_at), 22);
    // With no boost the route goes from S straight down onto E.
    EXPECT_EQ(collected(RoutePlanner(first, arcs, crystals_at, S, 0), crystals_at), 17);
}

}  // namespace
