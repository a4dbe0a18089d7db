/*
 * Checks how the camera follows a player: it rests while the feet are inside the focus box, chases
 * them at a limited speed once they leave, and obeys hard limits that keep the feet in a 512 by
 * 448 picture and the picture within the planet's depth. update() starts from the camera's current
 * position, so the steps within a test depend on their order; snap() centres at once.
 */
#include "actors/Camera.h"
#include "actors/Player.h"
#include "support/TilePicture.h"

#include <gtest/gtest.h>

namespace {

class CameraTest : public ::testing::Test {
protected:
    TilePicture world{{"."}};
    Player player;
    Camera camera;
};

TEST_F(CameraTest, StaysPutWhileTheFeetAreInTheFocusBox) {
    Rect const f = camera.focus();
    EXPECT_EQ(f.left, 170.496);
    EXPECT_EQ(f.top, 112);
    EXPECT_EQ(f.right, 341.504);
    EXPECT_EQ(f.bottom, 336);

    // The centre and two opposite corners, since the edges belong to the box.
    struct Feet {
        double x, y;
    } const inside[] = {{256, 224}, {170.496, 112}, {341.504, 336}};
    for (auto const& [px, py] : inside) {
        player.set_position(px, py);
        for (unsigned int elapsed : {16u, 100000u}) {
            camera.update(player, *world, elapsed);
            EXPECT_EQ(camera.x, 0) << px << "," << py;
            EXPECT_EQ(camera.y, 0) << px << "," << py;
        }
    }
}

TEST_F(CameraTest, CatchesUpAtFourTenthsOfAPixelPerMillisecond) {
    player.set_position(341.504 + 100, 224);
    camera.update(player, *world, 16);
    EXPECT_DOUBLE_EQ(camera.x, 6.4);
    EXPECT_EQ(camera.y, 0);

    // 1000 ms would allow 400 px, but the feet are only 100 past the edge.
    Camera far;
    far.update(player, *world, 1000);
    EXPECT_DOUBLE_EQ(far.x, 100) << "never past the box's edge";

    Camera left;
    left.x = 1000;
    left.y = 1000;
    player.set_position(1000 + 170.496 - 50, 1000 + 112 - 10);
    left.update(player, *world, 16);
    EXPECT_DOUBLE_EQ(left.x, 1000 - 6.4);
    EXPECT_DOUBLE_EQ(left.y, 1000 - 6.4);
}

TEST_F(CameraTest, AFastFallIsHeldAtTheBottomEdgeOfThePicture) {
    camera.y = 0;
    player.set_position(256, 224);
    double gap = player.y - camera.y;
    // Each step the player falls 8 px and the camera can follow by 6.4. The gap grows from 224 to
    // 336 in 14 steps, then by 1.6 a step to 448 in 70 more, and the remaining steps hold it
    // there.
    for (int i = 0; i < 200; ++i) {
        player.y += 0.5 * 16;
        camera.update(player, *world, 16);
        double const now = player.y - camera.y;
        EXPECT_GE(now, gap) << "the faller gains on the camera";
        EXPECT_LE(now, 448);
        gap = now;
    }
    EXPECT_EQ(gap, 448);
}

TEST_F(CameraTest, HardLimitsKeepThePlayerInViewAndTheViewOnThePlanet) {
    player.set_position(1000, 224);
    camera.update(player, *world, 16);
    EXPECT_EQ(camera.x, 1000 - 512) << "the centre never leaves the picture";

    player.set_position(-300, 224);
    camera.update(player, *world, 16);
    EXPECT_EQ(camera.x, -300);

    // Centring would give 4090 - 224 = 3866, beyond the lowest view at 4096 - 448 = 3648.
    player.set_position(256, 4090);
    camera.snap(player, *world);
    EXPECT_EQ(camera.y, 3648);
    for (int i = 0; i < 50; ++i) {
        camera.update(player, *world, 16);
    }
    EXPECT_EQ(camera.y, 3648) << "the view stops at the planet's bottom";

    player.set_position(256, -100);
    camera.update(player, *world, 16);
    EXPECT_EQ(camera.y, 0) << "the planet's top wins over keeping the feet in view";
}

TEST_F(CameraTest, SnapCentresOnThePlayerWithinThePlanetsDepth) {
    player.set_position(8192, -100);
    camera.snap(player, *world);
    EXPECT_EQ(camera.x, 7936);
    EXPECT_EQ(camera.y, 0);

    player.set_position(8192, 2000);
    camera.snap(player, *world);
    EXPECT_EQ(camera.x, 7936);
    EXPECT_EQ(camera.y, 1776);
}

}  // namespace
