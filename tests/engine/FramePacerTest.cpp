#include "engine/FramePacer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Runs frames that take `work` ms each on a simulated clock whose sleeps wake
// `late` ms after they should; returns the gaps between the frames' starts.
std::vector<double> frame_gaps(FramePacer& pacer, std::vector<double> const& work,
                               double late = 0.0) {
    std::vector<double> gaps;
    double now = 1000.0;
    double previous_start = 0.0;
    for (std::size_t i = 0; i < work.size(); ++i) {
        double const wait = pacer.wait_before_frame(now);
        if (wait > 0.0) now += wait + late;
        pacer.begin_frame(now);
        if (i > 0) gaps.push_back(now - previous_start);
        previous_start = now;
        now += work[i];
    }
    return gaps;
}

std::vector<double> repeat(std::vector<double> const& pattern, int times) {
    std::vector<double> out;
    for (int i = 0; i < times; ++i) out.insert(out.end(), pattern.begin(), pattern.end());
    return out;
}

struct PacingCase {
    std::string name;
    bool vsync;
    int refresh_hz;
    std::vector<double> work;
    // The gap expected before each frame after the first; a gap of -1 means
    // "the frame's own work", that is, no wait at all.
    std::vector<double> gaps;
    double late = 0.0;
};

class Pacing : public ::testing::TestWithParam<PacingCase> {};

constexpr double k60 = 1000.0 / 60;
constexpr double k144 = 1000.0 / 144;

TEST_P(Pacing, FramesBeginWhenTheyShould) {
    PacingCase const& c = GetParam();
    FramePacer pacer(c.vsync, c.refresh_hz);
    std::vector<double> const gaps = frame_gaps(pacer, c.work, c.late);
    ASSERT_EQ(gaps.size(), c.gaps.size());
    for (std::size_t i = 0; i < gaps.size(); ++i) {
        double const expected = c.gaps[i] < 0 ? c.work[i] : c.gaps[i];
        EXPECT_NEAR(gaps[i], expected, 1e-9) << "gap before frame " << i + 1;
    }
}

INSTANTIATE_TEST_SUITE_P(
    WithoutVsync, Pacing,
    ::testing::Values(
        PacingCase{"UnknownRateIsSixtyHertz", false, 0, {0, 0, 0, 0}, {k60, k60, k60}},
        PacingCase{"NegativeRateIsUnknown", false, -1, {0, 0, 0}, {k60, k60}},
        PacingCase{"TheDisplaysOwnRate", false, 144, {0, 0, 0}, {k144, k144}},
        PacingCase{"LightFramesWaitOutTheirSlot", false, 60, {5, 12, 16}, {k60, k60}},
        // Sleeps that wake late do not slow the rate down.
        PacingCase{
            "LateWakingKeepsTheSchedule", false, 60, {0, 0, 0, 0}, {k60 + 0.5, k60, k60}, 0.5},
        // A frame a little over its slot is made up for by the next one...
        PacingCase{"ASlightlyLongFrameIsMadeUp",
                   false,
                   60,
                   {0, 0, 20, 0, 0},
                   {k60, k60, 20, 2 * k60 - 20}},
        // ...up to a quarter of a slot late; a frame later than that starts a new schedule...
        PacingCase{"AFrameOverAQuarterOfASlotLateStartsANewSchedule",
                   false,
                   60,
                   {0, 0, k60 + 6, 0, 0},
                   {k60, k60, k60 + 6, k60}},
        // ...and no rush of short frames follows a long one.
        PacingCase{"AHeavyFrameStartsANewSchedule", false, 60, {0, 40, 0, 0}, {k60, 40, k60}}),
    [](auto const& info) { return info.param.name; });

INSTANTIATE_TEST_SUITE_P(
    WithVsync, Pacing,
    ::testing::Values(PacingCase{"DisplayPacedFramesAreLeftAlone", true, 60, repeat({k60}, 200),
                                 std::vector<double>(199, -1)},
                      // After a late frame a waiting display gives one short frame, then its
                      // regular ones; that is no sign of a vsync that does not wait.
                      PacingCase{"ShortFramesAfterLateOnesAreLeftAlone", true, 60,
                                 repeat({25, 8.3}, 100), std::vector<double>(199, -1)}),
    [](auto const& info) { return info.param.name; });

TEST(Pacing, AClaimedVsyncThatDoesNotWaitIsPacedAfterHalfASecondOfShortFrames) {
    FramePacer pacer(true, 60);
    EXPECT_FALSE(pacer.pacing());
    std::vector<double> const gaps = frame_gaps(pacer, std::vector<double>(100, 0.0));
    for (std::size_t i = 0; i < gaps.size(); ++i) {
        bool const before = static_cast<int>(i) < FramePacer::kShortFramesToPace;
        EXPECT_NEAR(gaps[i], before ? 0.0 : k60, 1e-9) << "gap before frame " << i + 1;
    }
    EXPECT_TRUE(pacer.pacing());
}

TEST(Pacing, ALongFrameResetsTheCountOfShortOnes) {
    FramePacer pacer(true, 60);
    std::vector<double> work(FramePacer::kShortFramesToPace - 1, 0.0);
    work.push_back(k60);
    work.insert(work.end(), FramePacer::kShortFramesToPace - 1, 0.0);
    frame_gaps(pacer, work);
    EXPECT_FALSE(pacer.pacing());
}

// A minimised window's vsync may stop waiting and start again on restore.
TEST(Pacing, AClaimedVsyncThatWaitsAgainIsTrustedAgain) {
    FramePacer pacer(true, 60);
    frame_gaps(pacer, std::vector<double>(FramePacer::kShortFramesToPace + 1, 0.0));
    ASSERT_TRUE(pacer.pacing());
    // Quick flips, or a blocking one now and then, keep the pacing on.
    for (int i = 0; i < 3 * FramePacer::kBlockingFlipsToTrust; ++i)
        pacer.flipped(i % 2 == 0 ? k60 / 4 : 1.0);
    EXPECT_TRUE(pacer.pacing());
    for (int i = 0; i < FramePacer::kBlockingFlipsToTrust - 1; ++i) pacer.flipped(k60 / 4);
    EXPECT_TRUE(pacer.pacing());
    pacer.flipped(k60 / 4);
    EXPECT_FALSE(pacer.pacing());
    // And pacing comes back when the waiting stops once more.
    frame_gaps(pacer, std::vector<double>(FramePacer::kShortFramesToPace + 1, 0.0));
    EXPECT_TRUE(pacer.pacing());
}

TEST(Pacing, WithoutVsyncBlockingFlipsDoNotStopThePacing) {
    FramePacer pacer(false, 60);
    for (int i = 0; i < 2 * FramePacer::kBlockingFlipsToTrust; ++i) pacer.flipped(k60);
    EXPECT_TRUE(pacer.pacing());
}

TEST(Pacing, ANewRefreshRateTakesOverAtTheNextFrame) {
    FramePacer pacer(false, 60);
    EXPECT_NEAR(pacer.period(), k60, 1e-9);
    pacer.set_refresh_rate(144);
    EXPECT_NEAR(pacer.period(), k144, 1e-9);
    pacer.set_refresh_rate(0);
    EXPECT_NEAR(pacer.period(), k60, 1e-9);
}

}  // namespace
