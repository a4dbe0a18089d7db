/*
 * Keeps a vector of trials per node, grown on demand with unflown entries, beside floor names
 * filled in by the caller and one optional set of chart answers.
 */
#include "routes/MoveAtlas.h"

#include "world/Planet.h"

#include <utility>

// Signed, 19 bits reach 262143, the last node of 1 << 18 places.
static_assert(Planet::kColumns * Planet::kRows <= 1 << 18, "a trial's node has 19 bits");
static_assert(sizeof(MoveAtlas::Trial) == 4, "a trial takes four bytes");

MoveAtlas::Trial& MoveAtlas::trial(int node, int program) {
    std::vector<Trial>& place = trials[node];
    auto const index = static_cast<std::size_t>(program);
    // Growing can move the entries, so a reference or pointer taken earlier for this node may
    // dangle.
    if (index >= place.size()) place.resize(index + 1);
    return place[index];
}

MoveAtlas::Trial* MoveAtlas::place(int node, std::size_t programs) {
    std::vector<Trial>& place = trials[node];
    if (programs > place.size()) place.resize(programs);
    return place.data();
}

int& MoveAtlas::floor_name(int node) {
    // Sized once for all nodes, so returned references outlive later calls.
    if (floor_names.empty()) floor_names.assign(Planet::kColumns * Planet::kRows, -1);
    return floor_names[static_cast<std::size_t>(node)];
}

std::size_t MoveAtlas::places() const { return trials.size(); }

MoveAtlas::Reach const* MoveAtlas::reach() const { return answers ? &*answers : nullptr; }

MoveAtlas::Reach* MoveAtlas::reach() { return answers ? &*answers : nullptr; }

void MoveAtlas::set_reach(Reach reach) { answers = std::move(reach); }

void MoveAtlas::forget_reach() { answers.reset(); }
