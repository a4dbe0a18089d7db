#include "routes/PlanetScan.h"

#include "routes/ScanRule.h"
#include "world/Planet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <set>
#include <thread>
#include <vector>

namespace {

// The value a game drew for its fifth planet (game seed 7001, asking for 8):
// candidate 0's route collects fewer than 8, candidate 1's collects 8.
constexpr unsigned int kValue = 2725815892u;
constexpr int kAsk = 8;

TEST(PlanetScan, CandidateZeroIsTheValueAndTheOthersAreUnrelatedSeeds) {
    EXPECT_EQ(PlanetScan::candidate_seed(kValue, 0), kValue);
    std::set<unsigned int> seeds;
    for (unsigned int value : {0u, 1u, 2u, kValue})
        for (int k = 0; k < 64; ++k) seeds.insert(PlanetScan::candidate_seed(value, k));
    EXPECT_EQ(seeds.size(), 4u * 64u);
}

// The first candidate that meets the ask; when none of them does, the one
// that collects most, the first of those.
TEST(PlanetScan, TheFirstCandidateThatMeetsTheAskElseTheOneThatCollectsMost) {
    int const first =
        PlanetScan::route(*std::make_unique<Planet>(kValue, Planet::kBuilt), kAsk).count();
    ASSERT_LT(first, kAsk);
    PlanetScan::Choice const met = PlanetScan::choose(kValue, kAsk, 0, 6);
    EXPECT_EQ(met.candidate, 1);
    EXPECT_EQ(met.seed, PlanetScan::candidate_seed(kValue, 1));
    EXPECT_EQ(met.value, kValue);
    EXPECT_GE(met.route.count(), kAsk);
    ASSERT_NE(met.planet, nullptr);
    EXPECT_EQ(met.planet->name, std::make_unique<Planet>(met.seed, Planet::kBuilt)->name);

    PlanetScan::Choice const alone = PlanetScan::choose(kValue, kAsk, 0, 1);
    EXPECT_EQ(alone.candidate, 0);
    EXPECT_EQ(alone.route.count(), first);
}

// Short of the ask, through real candidates: kValue's first four collect 3,
// 10, 42 and 21 (none 50); over a floor of 11 the ship takes the fourth, not
// the first that keeps it (42) nor the most.
TEST(PlanetScan, ThroughRealCandidatesTheFewestThatKeepTheFloorIsTaken) {
    PlanetScan::Choice const chosen = PlanetScan::choose(kValue, 50, 11, 4);
    EXPECT_EQ(chosen.candidate, 3);
    EXPECT_EQ(chosen.route.count(), 21);
    EXPECT_EQ(chosen.seed, PlanetScan::candidate_seed(kValue, 3));
}

// A candidate holding fewer crystals than the floor is not routed, and is
// taken only when none routed keeps the floor. kValue's first three hold
// 159, 162 and 155 crystals: over a floor of 160 only the second is routed at
// first; it collects 10, so then the others too, the richest first, and the
// most of all three (42, the third) is taken.
TEST(PlanetScan, TheCandidatesTooPoorForTheFloorAreRoutedOnlyWhenNoneKeepsIt) {
    ScanRule rule(200, 160, 3);
    std::vector<int> routed;
    PlanetScan::Choice best;
    while (rule.next() != ScanRule::kDone) {
        PlanetScan::Choice tried;
        ASSERT_TRUE(PlanetScan::scan_candidate(kValue, 200, rule.next(), rule, tried));
        if (tried.routed) {
            routed.push_back(tried.candidate);
            EXPECT_LE(tried.route.count(), tried.crystals);
        }
        PlanetScan::keep(std::move(tried), rule, best);
    }
    PlanetScan::Choice const chosen = PlanetScan::choose(kValue, 200, 160, 3);
    EXPECT_EQ(routed, (std::vector<int>{1, 0, 2}));
    EXPECT_EQ(chosen.candidate, best.candidate);
    EXPECT_EQ(chosen.candidate, 2);
    EXPECT_EQ(chosen.route.count(), 42);
}

// Beside the frames, paused and resumed while a candidate is in hand, and
// destroyed at once: the same choice as worked out in one go, or none.
TEST(PlanetScan, ABackgroundScanPausedOnTheWayChoosesTheSame) {
    PlanetScan::Choice const direct = PlanetScan::choose(kValue, kAsk, 0, 6);
    PlanetScan scan(kValue, kAsk, 0, 6);
    EXPECT_EQ(scan.value(), kValue);
    EXPECT_EQ(scan.ask(), kAsk);
    for (int i = 0; i < 3; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(40));
        scan.pause();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        scan.resume();
    }
    PlanetScan::Choice const chosen = scan.take();
    EXPECT_EQ(chosen.candidate, direct.candidate);
    EXPECT_EQ(chosen.route.count(), direct.route.count());
    EXPECT_EQ(chosen.route.crystals().size(), direct.route.crystals().size());

    PlanetScan left(kValue, 10000, 0, 32);
    left.pause();
}

}  // namespace
