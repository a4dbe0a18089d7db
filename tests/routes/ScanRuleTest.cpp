#include "routes/ScanRule.h"

#include "engine/UniformInt.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <vector>

namespace {

struct Candidate {
    int crystals;
    int count;  // what its route collects: never more than it holds
};

// The rule as it reads: every candidate routed in turn, the first that meets
// the ask, else the one the preference keeps.
int routing_all(std::vector<Candidate> const& all, int ask, int floor) {
    int best = ScanRule::kDone;
    int kept = -1;
    for (int k = 0; k < static_cast<int>(all.size()); ++k) {
        int const count = all[static_cast<std::size_t>(k)].count;
        if (count >= ask) return k;
        if (ScanRule::prefers(count, kept, floor)) {
            best = k;
            kept = count;
        }
    }
    return best;
}

// The rule's choice, and the candidates it routed in the order it did.
int scanned(std::vector<Candidate> const& all, int ask, int floor, std::vector<int>& routed) {
    ScanRule rule(ask, floor, static_cast<int>(all.size()));
    for (int guard = 0; rule.next() != ScanRule::kDone && guard < 10000; ++guard) {
        Candidate const& one = all[static_cast<std::size_t>(rule.next())];
        bool const route = rule.needs_route(one.crystals);
        if (route) routed.push_back(rule.next());
        rule.take(one.crystals, route ? one.count : ScanRule::kUnrouted);
    }
    EXPECT_EQ(rule.next(), ScanRule::kDone);
    return rule.chosen();
}

TEST(ScanRule, ShortOfTheAskTheFewestThatKeepTheFloorElseTheMost) {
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
        EXPECT_EQ(ScanRule::prefers(c.count, c.kept, c.floor), c.prefers);
    }
}

// Which candidates are routed, in order, and which is taken.
TEST(ScanRule, RoutesOnlyTheCandidatesThatCanChangeTheChoice) {
    struct Case {
        char const* what;
        int ask, floor;
        std::vector<Candidate> all;
        std::vector<int> routed;
        int chosen;
    };
    std::vector<Case> const cases = {
        {"the poor are passed over on the way to one that meets the ask",
         100,
         90,
         {{80, 20}, {150, 120}, {200, 10}},
         {1},
         1},
        {"one keeps the floor: the poor are never routed",
         200,
         90,
         {{80, 20}, {150, 95}, {89, 89}, {160, 120}},
         {1, 3},
         1},
        {"none keeps it: the poor too, richest first, while one could collect more",
         200,
         150,
         {{120, 30}, {160, 20}, {140, 50}, {40, 39}, {130, 60}},
         {1, 2, 4, 0},
         4},
        {"as many as the best and later: not routed; earlier: routed, and a tie keeps it",
         200,
         150,
         {{50, 50}, {160, 50}, {50, 40}},
         {1, 0},
         0},
        {"none worth a route but the richest", 200, 150, {{10, 3}, {20, 20}, {15, 14}}, {1}, 1},
        {"a floor of none routes all but the empty", 3, 0, {{0, 0}, {5, 2}, {9, 4}}, {1, 2}, 2},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<int> routed;
        EXPECT_EQ(scanned(c.all, c.ask, c.floor, routed), c.chosen);
        EXPECT_EQ(routed, c.routed);
        EXPECT_EQ(routing_all(c.all, c.ask, c.floor), c.chosen);
    }
}

// Over many drawn scans, near the floor and the ask where the rule turns:
// always the choice routing every candidate makes.
TEST(ScanRule, ChoosesAsRoutingEveryCandidateWould) {
    std::mt19937 engine(7u);
    UniformInt const size(1, 24);
    UniformInt const level(0, 40);
    long saved = 0;
    long all = 0;
    for (int n = 0; n < 20000; ++n) {
        int const floor = level(engine);
        int const ask = floor + UniformInt(1, 12)(engine);
        std::vector<Candidate> candidates;
        for (int k = size(engine); k > 0; --k) {
            int const crystals = UniformInt(0, ask + 10)(engine);
            candidates.push_back({crystals, UniformInt(0, crystals)(engine)});
        }
        std::vector<int> routed;
        int const chosen = scanned(candidates, ask, floor, routed);
        ASSERT_EQ(std::set<int>(routed.begin(), routed.end()).size(), routed.size());
        ASSERT_EQ(chosen, routing_all(candidates, ask, floor))
            << "scan " << n << ": floor " << floor << ", ask " << ask;
        all += static_cast<long>(candidates.size());
        saved += static_cast<long>(candidates.size() - routed.size());
    }
    // Not a figure to keep: only that the rule saves routes at all.
    EXPECT_GT(saved, all / 10);
}

}  // namespace
