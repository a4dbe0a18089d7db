#include "routes/PlanetScan.h"

#include "world/Planet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <set>
#include <thread>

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

// Among candidates short of the ask: those that keep the quota of the planet
// before (the floor) first, the fewest of them, so the next planet's floor
// stays as low as it may; when none keeps it, the one that collects most.
TEST(PlanetScan, ShortOfTheAskTheFewestThatKeepTheFloorElseTheMost) {
    struct Case {
        int count;
        int kept;
        int floor;
        bool prefers;
    };
    for (Case const& c : {
             Case{0, -1, 50, true},    // anything over none
             Case{40, 60, 30, true},   // both keep the floor: fewer
             Case{60, 40, 30, false},  //
             Case{30, 40, 30, true},   // exactly the floor keeps it
             Case{30, 29, 30, true},   // keeping it over collecting more
             Case{29, 30, 30, false},  //
             Case{20, 10, 30, true},   // neither keeps it: more
             Case{10, 20, 30, false},  //
             Case{40, 40, 30, false},  // ties: the earlier stays
             Case{20, 20, 30, false},  //
             Case{1, 0, 0, true},      // a floor of none: some crystals at least
             Case{2, 1, 0, false},     //
         }) {
        SCOPED_TRACE(testing::Message() << c.count << " over " << c.kept << ", floor " << c.floor);
        EXPECT_EQ(PlanetScan::prefers(c.count, c.kept, c.floor), c.prefers);
    }
}

// The same through real candidates: kValue's first four collect 3, 10, 42
// and 21 (none 50); over a floor of 11 the ship takes the fourth, not the
// first that keeps it (42) nor the most.
TEST(PlanetScan, ThroughRealCandidatesTheFewestThatKeepTheFloorIsTaken) {
    PlanetScan::Choice const chosen = PlanetScan::choose(kValue, 50, 11, 4);
    EXPECT_EQ(chosen.candidate, 3);
    EXPECT_EQ(chosen.route.count(), 21);
    EXPECT_EQ(chosen.seed, PlanetScan::candidate_seed(kValue, 3));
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
