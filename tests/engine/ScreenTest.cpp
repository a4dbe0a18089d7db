/*
 * Checks the frame rate a Screen averages over its last thirty frame times, and the defaults a
 * plain screen inherits.
 */
#include "engine/Screen.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Overrides just what is needed to create a Screen, leaving the inherited behaviour to be tested.
class BareScreen : public Screen {
public:
    bool update(Input const&, Audio&, unsigned int) override { return true; }
    void draw(Graphics&) const override {}
};

TEST(ScreenFps, NothingCountedYetIsInfinitelyFast) {
    BareScreen screen;
    EXPECT_TRUE(std::isinf(screen.fps()));
    EXPECT_GT(screen.fps(), 0.0f);
    for (int i = 0; i < 30; ++i) screen.count_frame(0);
    EXPECT_TRUE(std::isinf(screen.fps()));
}

TEST(ScreenFps, AveragesTheLastThirtyFrames) {
    BareScreen screen;
    screen.count_frame(16);
    // Slots not yet filled count as 0 ms, so the rate is 30 * 1000 / 16.
    EXPECT_FLOAT_EQ(screen.fps(), 30000.0f / 16.0f);
    for (int i = 1; i < 30; ++i) screen.count_frame(16);
    EXPECT_EQ(screen.fps(), 62.5f);
}

TEST(ScreenFps, TheThirtyFirstFrameOverwritesTheFirst) {
    BareScreen screen;
    screen.count_frame(1000);
    for (int i = 1; i < 30; ++i) screen.count_frame(10);
    // The sum is 1000 + 29 * 10 = 1290 ms. One more frame replaces the 1000, leaving 300 ms and a
    // rate of 100.
    EXPECT_FLOAT_EQ(screen.fps(), 30000.0f / 1290.0f);
    screen.count_frame(10);
    EXPECT_EQ(screen.fps(), 100.0f);
}

TEST(ScreenDefaults, NoSuccessorAndNoMusic) {
    BareScreen screen;
    EXPECT_EQ(screen.next_screen(), nullptr);
    EXPECT_TRUE(screen.get_music_track().empty());
}

}  // namespace
