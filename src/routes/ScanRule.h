#pragma once

#include <cstddef>
#include <utility>
#include <vector>

// Which of the ship's candidate planets its scan routes, and which it takes
// (see PlanetScan), told only the crystals each candidate holds and what its
// route collects. A route collects no more crystals than its planet holds,
// and planets hold 114 to 221 (median 163 over planet seeds 1-200) while the
// late planets ask 145 to 195. So a candidate holding fewer than the floor
// (the quota before) is not routed at first: it can neither meet the ask nor
// keep the floor. Only when no candidate routed keeps the floor does one of
// them matter, as the one that collects most: they are then routed, most
// crystals first, while one could still collect more than the best so far.
// The choice is always the one that routing every candidate in turn would
// make.
class ScanRule {
public:
    static constexpr int kDone = -1;
    static constexpr int kUnrouted = -1;

    // Over candidates 0 to `candidates` - 1 (at least one), for `ask` crystals
    // over a planet whose quota was `floor`.
    ScanRule(int ask, int floor, int candidates);

    // The candidate to look at next, or kDone once the choice is made.
    int next() const;
    // While true, the candidates next() names are next(), next() + 1, ... up
    // to the last, each routed or not by its own crystals alone, so several
    // may be worked out at once and taken in turn.
    bool in_order() const;
    // Whether the candidate next() names, holding `crystals`, must be routed.
    bool needs_route(int crystals) const;
    // What the candidate next() names came to: the crystals it holds, and
    // what its route collects (kUnrouted when needs_route said no). Whether
    // it is now the one the rule takes.
    bool take(int crystals, int count);

    // The candidate taken so far (kDone before any).
    int chosen() const;

    // Among candidates short of the ask: whether one collecting `count` is
    // preferred to the one kept so far, collecting `kept` (-1: none yet).
    // Those that keep the floor come first, the fewest of them first (the
    // quota does not fall, and rises no more than it must, since the next
    // planet must reach it in turn); then the most of the others. On a tie
    // the earlier stays.
    static bool prefers(int count, int kept, int floor);

private:
    // The fewest crystals that keep a floor: a floor of none would keep a
    // planet with nothing to collect.
    static int least(int floor);
    void end_first_round();
    void skip_hopeless();

    int ask;
    int floor;
    int candidates;
    bool done = false;
    // The first round goes through every candidate in turn; the second
    // through those it did not route, by `later`.
    bool second = false;
    int at = 0;
    std::vector<std::pair<int, int>> later;  // crystals, candidate
    std::size_t later_at = 0;
    int best = kDone;
    int best_count = kUnrouted;
};
