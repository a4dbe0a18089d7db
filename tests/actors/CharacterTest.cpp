/*
 * Checks the single steps that move a body, each called directly with no update loop around it:
 * changing speed, resolving a hit on a tile, wrapping onto the planet, and measuring distance and
 * ground height. A body's x is the middle of its box and y its feet, and the expected positions
 * build on that.
 */
#include "actors/Enemy.h"
#include "actors/Player.h"
#include "support/TilePicture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct FrictionCase {
    double friction;
    double velocity;
    unsigned int elapsed;
    double expected;
};

// The speed loses friction * elapsed, here 0.0005 * 16 = 0.008, so 0.1 becomes 0.092.
TEST(CharacterFriction, SlowsTowardsZeroButNeverReverses) {
    FrictionCase const cases[] = {
        {0.0005, 0.001, 16, 0.0},  // would overshoot to -0.007
        {0.0005, 0.0, 16, 0.0},     {0.0005, -0.001, 16, 0.0}, {0.0005, 0.1, 16, 0.092},
        {0.0005, -0.1, 16, -0.092}, {0.0005, 0.14, 0, 0.14},
    };
    for (auto const& c : cases) {
        EXPECT_NEAR(Character::apply_friction(c.friction, c.velocity, c.elapsed), c.expected, 1e-12)
            << "friction " << c.friction << " on " << c.velocity << " for " << c.elapsed;
    }
}

struct AccelerationCase {
    double acceleration;
    double limit;
    double velocity;
    unsigned int elapsed;
    double expected;
};

// The speed changes by acceleration * elapsed and is then clipped on the side of the push. 0.13 +
// 0.016 = 0.146 is cut to 0.14, while 0.3 - 0.016 = 0.284 stays although it exceeds the limit,
// because the push is negative.
TEST(CharacterAcceleration, LimitsOnlyTheSideItPushesTowards) {
    AccelerationCase const cases[] = {
        {0.001, 0.14, 0.13, 16, 0.14},  {0.001, 0.14, 0.0, 16, 0.016},
        {0.0, 0.14, 0.3, 16, 0.3},     // no clipping without acceleration...
        {0.0, 0.14, -0.3, 16, -0.14},  // ...except on the negative side, as zero counts there
        {-0.001, 0.14, 0.3, 16, 0.284}, {-0.001, 0.14, -0.13, 16, -0.14},
        {0.001, 0.5, 0.49, 16, 0.5},
    };
    for (auto const& c : cases) {
        EXPECT_NEAR(Character::apply_acceleration(c.acceleration, c.limit, c.velocity, c.elapsed),
                    c.expected, 1e-12)
            << "acceleration " << c.acceleration << " on " << c.velocity;
    }
}

TEST(CharacterBounce, PlacesTheBodyFlushAndScalesTheVelocity) {
    Rect const cell(160, 160, 176, 176);

    Player walker;
    walker.vx = 0.1;
    walker.bounceh(cell, 0);
    EXPECT_EQ(walker.x, 152);
    EXPECT_EQ(walker.vx, 0);

    // Zero speed counts as moving left, so the body goes to the cell's right side, 176 + 8.
    Player still;
    still.vx = 0;
    still.bounceh(cell, 0);
    EXPECT_EQ(still.x, 184);

    Enemy flyer(0, 0, 1);
    flyer.vx = -0.05;
    flyer.bounceh(cell, 0.3);
    EXPECT_EQ(flyer.x, 180);
    EXPECT_NEAR(flyer.vx, 0.015, 1e-15);

    // Moving down puts the feet on the cell's top and sets grounded; 0.3 comes back as -0.3 * 0.1.
    Enemy faller(0, 0, 1);
    faller.grounded = false;
    faller.vy = 0.3;
    faller.bouncev(cell, 0.1);
    EXPECT_TRUE(faller.grounded);
    EXPECT_EQ(faller.y, 160);
    EXPECT_NEAR(faller.vy, -0.03, 1e-15);

    // The head meets the cell's underside at 176, leaving the feet a body height of 28 below it.
    Player riser;
    riser.grounded = false;
    riser.vy = -0.35;
    riser.bouncev(cell, 0);
    EXPECT_FALSE(riser.grounded);
    EXPECT_EQ(riser.y, 176 + 28);
    EXPECT_EQ(riser.vy, 0);
}

TEST(CharacterNormalize, BringsThePositionOntoThePlanet) {
    TilePicture const world({"."});
    struct Case {
        double x, y, expected_x, expected_y;
    } const cases[] = {
        {-0.5, 10, 16383.5, 10},           {16384, 10, 0, 10}, {3 * 16384.0 + 5, 10, 5, 10},
        {-2 * 16384.0 - 1, 10, 16383, 10}, {10, -1, 10, 4095}, {10, 2 * 4096.0, 10, 0},
    };
    for (auto const& c : cases) {
        Player body;
        body.set_position(c.x, c.y);
        body.normalize_position(*world);
        EXPECT_EQ(body.x, c.expected_x) << c.x;
        EXPECT_EQ(body.y, c.expected_y) << c.y;
    }
}

// The bodies are 4 px apart across the seam, yet the result is the square of 16380.
TEST(CharacterDistance, IgnoresTheWrapSeam) {
    Player a;
    Player b;
    a.set_position(2, 50);
    b.set_position(16384 - 2, 50);
    EXPECT_EQ(a.dist2(b), (16384.0 - 4) * (16384.0 - 4));
}

TEST(CharacterGroundHeight, MeasuresDownToTheFirstSolidTileUnderEitherEdge) {
    TilePicture const world({
        "..P...",
        "......",
        "######",
        "...Q..",
        "......",
        "....#.",
    });
    // The picture's top left cell is column 100, row 100 of the planet, so its third row starts at
    // 16 * 102.
    double const rock_top = 16 * 102;
    Player body;

    body.set_position(world.feet_x('P'), world.feet_y('P'));
    EXPECT_EQ(body.ground_height(*world), rock_top - body.y);

    body.set_position(world.feet_x('P'), rock_top);
    EXPECT_EQ(body.ground_height(*world), 0);

    body.set_position(world.feet_x('P'), rock_top + 5);
    EXPECT_EQ(body.ground_height(*world), 0) << "feet inside rock";

    // Only the right edge of the 8-pixel box is over the rock at column 104.
    double const rock_left = 16 * 104;
    // The right edge is x + 4: here 1665 and next 1664 fall in column 104, then 1663 in column
    // 103, which has no rock below.
    body.set_position(rock_left - 3, world.feet_y('Q'));
    EXPECT_EQ(body.ground_height(*world), 16 * 105 - body.y);
    body.set_position(rock_left - 4, world.feet_y('Q'));
    EXPECT_EQ(body.ground_height(*world), 16 * 105 - body.y)
        << "an edge on the cell's border is in it";
    body.set_position(rock_left - 5, world.feet_y('Q'));
    EXPECT_EQ(body.ground_height(*world), 4096 - body.y)
        << "nothing under the box down to the bottom";
}

TEST(CharacterGroundHeight, APitOffThePlanetsBottomEndsAtTheBottomEdge) {
    TilePicture const world({"."});
    Player body;
    body.set_position(5000, 4000);
    EXPECT_EQ(body.ground_height(*world), 96);
    body.set_position(5000, -50);
    EXPECT_EQ(body.ground_height(*world), 4146);
}

}  // namespace
