/*
 * Picks one candidate from the counts reported to it, in up to two rounds. The caller asks next(),
 * then needs_route(), and reports through take(), which moves on, until next() gives kDone. The
 * first round goes in index order and stops at a count meeting the ask; the second tries those put
 * aside, only when no count kept the floor.
 */
#include "routes/ScanRule.h"

#include <algorithm>

ScanRule::ScanRule(int ask, int floor, int candidates)
    : ask(ask), floor(floor), candidates(std::max(candidates, 1)) {}

int ScanRule::least(int floor) { return std::max(floor, 1); }

bool ScanRule::prefers(int count, int kept, int floor) {
    if (kept < 0) return true;
    bool const keeps = count >= least(floor);
    if (keeps != (kept >= least(floor))) return keeps;
    // With a floor of 150, 160 replaces a kept 170, and 140 replaces 130.
    return keeps ? count < kept : count > kept;
}

int ScanRule::next() const {
    if (done) return kDone;
    return second ? later[later_at].second : at;
}

bool ScanRule::in_order() const { return !done && !second; }

bool ScanRule::needs_route(int crystals) const {
    // The lower bound counts: with ask 140 and floor 150, a planet holding 145 could still meet
    // the ask.
    return second || crystals >= std::min(ask, least(floor));
}

bool ScanRule::take(int crystals, int count) {
    if (done) return false;
    int const candidate = next();
    bool taken = false;
    if (!second) {
        if (count >= ask) {
            best = candidate;
            best_count = count;
            done = true;
            return true;
        }
        // Tested before prefers(), which would accept kUnrouted as the first best.
        if (count == kUnrouted) {
            later.emplace_back(crystals, candidate);
        } else if (prefers(count, best_count, floor)) {
            best = candidate;
            best_count = count;
            taken = true;
        }
        if (++at == candidates) end_first_round();
        return taken;
    }
    // None routed kept the floor, and none of these can: the most, the
    // earliest of those.
    if (count > best_count || (count == best_count && candidate < best)) {
        best = candidate;
        best_count = count;
        taken = true;
    }
    ++later_at;
    skip_hopeless();
    return taken;
}

void ScanRule::end_first_round() {
    if (best_count >= least(floor)) {
        done = true;
        return;
    }
    second = true;
    std::sort(later.begin(), later.end(), [](auto const& one, auto const& other) {
        return one.first != other.first ? one.first > other.first : one.second < other.second;
    });
    skip_hopeless();
}

// Passes over those that could not beat the best so far: holding fewer
// crystals than it collects, or as many and coming after it.
void ScanRule::skip_hopeless() {
    while (later_at < later.size()) {
        auto const [crystals, candidate] = later[later_at];
        // Sorted by crystals, so all the later ones hold fewer too.
        if (crystals < best_count) break;
        // With 120 collected by candidate 4, candidate 2 holding 120 is still tried, candidate 6
        // passed over.
        if (crystals > best_count || candidate < best) return;
        ++later_at;
    }
    done = true;
}

int ScanRule::chosen() const { return best; }
