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

// When none meets the ask, the first that keeps the quota of the planet
// before (the floor) wins over a later one that collects more; only when
// none keeps it does the one that collects most.
TEST(PlanetScan, WhenNoneMeetsTheAskTheFirstThatKeepsTheFloorIsTaken) {
    int const ask = 40;
    int const first =
        PlanetScan::route(*std::make_unique<Planet>(kValue, Planet::kBuilt), ask).count();
    int const second =
        PlanetScan::route(
            *std::make_unique<Planet>(PlanetScan::candidate_seed(kValue, 1), Planet::kBuilt), ask)
            .count();
    ASSERT_LT(first, ask);
    ASSERT_LT(second, ask);
    ASSERT_NE(first, second);
    int const lower = std::min(first, second);
    int const higher = std::max(first, second);
    int const low_one = first < second ? 0 : 1;
    struct Case {
        int floor;
        int candidate;
        int count;
    };
    for (Case const& c : {Case{lower, 0, first}, Case{higher, 1 - low_one, higher},
                          Case{higher + 1, 1 - low_one, higher}}) {
        SCOPED_TRACE(c.floor);
        PlanetScan::Choice const chosen = PlanetScan::choose(kValue, ask, c.floor, 2);
        EXPECT_EQ(chosen.candidate, c.candidate);
        EXPECT_EQ(chosen.route.count(), c.count);
    }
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
