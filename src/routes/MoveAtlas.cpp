#include "routes/MoveAtlas.h"

#include "world/Planet.h"

MoveAtlas::Trial& MoveAtlas::trial(int node, int program) {
    std::vector<Trial>& place = trials[node];
    auto const index = static_cast<std::size_t>(program);
    if (index >= place.size()) place.resize(index + 1);
    return place[index];
}

MoveAtlas::Trial* MoveAtlas::place(int node, std::size_t programs) {
    std::vector<Trial>& place = trials[node];
    if (programs > place.size()) place.resize(programs);
    return place.data();
}

int& MoveAtlas::floor_name(int node) {
    if (floor_names.empty()) floor_names.assign(Planet::kColumns * Planet::kRows, -1);
    return floor_names[static_cast<std::size_t>(node)];
}

std::size_t MoveAtlas::places() const { return trials.size(); }

MoveAtlas::Lead const* MoveAtlas::lead(int floor) const {
    auto const found = leads.find(floor);
    return found == leads.end() ? nullptr : &found->second;
}

void MoveAtlas::set_lead(int floor, Lead const& lead) { leads[floor] = lead; }
