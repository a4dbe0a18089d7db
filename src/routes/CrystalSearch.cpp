#include "routes/CrystalSearch.h"

#include "routes/FloorExtent.h"
#include "routes/MoveAtlas.h"
#include "world/Planet.h"
#include "world/TileGrid.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <limits>
#include <tuple>

namespace {

constexpr int kColumns = Planet::kColumns;
constexpr int kRows = Planet::kRows;

}  // namespace

CrystalSearch::CrystalSearch(Planet const& planet, int power, MoveAtlas& atlas,
                             std::atomic<bool> const* stop)
    : planet(planet), atlas(atlas), finder(planet, atlas, power), power(power), stop(stop) {
    for (int const node : Place::crystal_nodes(planet)) {
        crystals.push_back(Node{node});
        crystal_floors.insert(floor_of(Node{node}));
    }
}

CrystalSearch::Floor CrystalSearch::floor_of(Node node) {
    return Floor{finder.floor(TileGrid::column(node.value()), TileGrid::row(node.value()))};
}

CrystalSearch::Arc& CrystalSearch::arc(ArcId id) {
    return arcs[static_cast<std::size_t>(id.value())];
}

CrystalSearch::Arc const& CrystalSearch::arc(ArcId id) const {
    return arcs[static_cast<std::size_t>(id.value())];
}

bool CrystalSearch::from(int column, int row) {
    start = floor_of(Node{TileGrid::node(column, row)});
    if (crystal_floors.count(start) > 0) return true;
    if (crystal_floors.empty()) return false;
    return led_to_a_crystal() || search(false);
}

// Whether the charted leads from the start reach a floor that still holds a
// crystal. Each is a move of the search's own, of no boost: a program that
// fires none comes before every one that may in the family, so it is what
// the search's move to that floor settles on too.
bool CrystalSearch::led_to_a_crystal() const {
    // The leads come from one tree of shortest chains, so none comes round
    // again; the count only guards that.
    Floor floor = start;
    for (int n = 0; n < TileGrid::kNodes; ++n) {
        if (crystal_floors.count(floor) > 0) return true;
        MoveAtlas::Lead const* const lead = atlas.lead(floor.value());
        if (lead == nullptr) return false;
        floor = Floor{lead->to};
    }
    return false;
}

void CrystalSearch::chart(int column, int row) {
    start = floor_of(Node{TileGrid::node(column, row)});
    if (search(true)) check_toward_crystals();
}

bool CrystalSearch::Waiting::operator<(Waiting const& other) const {
    // The queue puts the greatest first.
    return std::tie(boosts, distance, node) > std::tie(other.boosts, other.distance, other.node);
}

bool CrystalSearch::stopped() const {
    return stop != nullptr && stop->load(std::memory_order_relaxed);
}

// Explores from the start; a look ends once a chain holds. A chart explores
// everything, and is false only when stopped.
bool CrystalSearch::search(bool charting) {
    reach(start, 0);
    bool hopeful = false;
    while (!queue.empty()) {
        Waiting const next = queue.top();
        queue.pop();
        int const column = TileGrid::column(next.node.value());
        int const row = TileGrid::row(next.node.value());
        Floor const floor = floor_of(next.node);
        if (next.boosts != fewest[floor] || !expanded.insert(next.node).second) continue;
        if (stopped()) return false;
        int const budget = charting ? power : power - next.boosts;
        for (MoveFinder::Edge& edge : finder.moves_from(column, row, budget, true)) {
            if (edge.move == SimulatedRoute::Move::Walk) continue;
            Floor const to = floor_of(Node{edge.to});
            int const boosts = next.boosts + edge.boosts;
            if (boosts > power) continue;
            if (reach(to, boosts) && crystal_floors.count(to) > 0) hopeful = true;
            out[floor].push_back(ArcId{static_cast<int>(arcs.size())});
            arcs.push_back(Arc{floor, next.node, to, std::move(edge)});
            recall(arcs.back());
        }
        if (hopeful && !charting) {
            hopeful = false;
            if (holds_somewhere()) return true;
        }
    }
    return charting || holds_somewhere();
}

// Reaches a floor firing `boosts` boosts; whether that is fewer than before.
bool CrystalSearch::reach(Floor floor, int boosts) {
    auto const known = fewest.find(floor);
    if (known != fewest.end() && known->second <= boosts) return false;
    fewest[floor] = boosts;
    int const row = TileGrid::row(floor.value());
    FloorExtent const extent = FloorExtent::of(planet, {TileGrid::column(floor.value()), row});
    for (int n = 0; n < extent.width; ++n) {
        int const column = extent.left.column + n;
        queue.push({boosts, distance(column, row), Node{TileGrid::node(column, row)}});
    }
    return true;
}

int CrystalSearch::distance(int column, int row) const {
    int nearest = kColumns + kRows;
    for (Node const node : crystals) {
        int const across = TileGrid::wrap(column - TileGrid::column(node.value()));
        nearest = std::min(nearest, std::min(across, kColumns - across) +
                                        std::abs(row - TileGrid::row(node.value())));
    }
    return nearest;
}

// The programs of a move: the one found first, then its spares.
std::vector<MoveFinder::Trial> CrystalSearch::trials_of(MoveFinder::Edge const& edge) const {
    std::vector<MoveFinder::Trial> trials = {MoveFinder::Trial{edge.to, edge.index}};
    trials.insert(trials.end(), edge.spares.begin(), edge.spares.end());
    return trials;
}

// Settles a new move as far as the atlas knows its programs' checks, in the
// order they are tried; checks nothing itself.
void CrystalSearch::recall(Arc& move) {
    MoveFinder::Edge& edge = move.edge;
    std::size_t tried = 0;
    for (MoveFinder::Trial const& trial : trials_of(edge)) {
        MoveAtlas::Trial const& known = atlas.trial(move.node.value(), trial.index);
        if (known.check == MoveAtlas::Trial::Check::Unknown) break;
        ++tried;
        if (known.check == MoveAtlas::Trial::Check::Holds && known.most <= power) {
            settle(edge, trial, known.most);
            return;
        }
    }
    if (tried == edge.spares.size() + 1) {
        edge.checked = true;
        edge.failed = true;
        edge.spares.clear();
    }
}

void CrystalSearch::settle(MoveFinder::Edge& edge, MoveFinder::Trial const& trial, int boosts) {
    edge.checked = true;
    edge.index = trial.index;
    edge.program = finder.programs()[static_cast<std::size_t>(trial.index)];
    edge.to = trial.to;
    edge.boosts = boosts;
    edge.spares.clear();
}

// Checks a move's programs in turn until one holds at every frame rate and
// start; whether that changed the move (it fails, or fires more boosts than
// flown once).
bool CrystalSearch::check(Arc& move) {
    MoveFinder::Edge& edge = move.edge;
    int const was = edge.boosts;
    for (MoveFinder::Trial const& trial : trials_of(edge)) {
        MoveAtlas::Trial& known = atlas.trial(move.node.value(), trial.index);
        if (known.check == MoveAtlas::Trial::Check::Unknown) {
            int most = known.boosts;
            bool const holding =
                finder.holds(finder.programs()[static_cast<std::size_t>(trial.index)],
                             TileGrid::column(move.node.value()), TileGrid::row(move.node.value()),
                             trial.to, std::numeric_limits<int>::max(), most);
            known.check = holding ? MoveAtlas::Trial::Check::Holds : MoveAtlas::Trial::Check::Fails;
            known.most = static_cast<std::uint8_t>(std::min(most, 255));
        }
        if (known.check == MoveAtlas::Trial::Check::Holds && known.most <= power) {
            settle(edge, trial, known.most);
            return edge.boosts != was;
        }
    }
    edge.checked = true;
    edge.failed = true;
    edge.spares.clear();
    return true;
}

// Whether a chain of moves that hold leads from the start to a floor holding
// a crystal within the power, over the moves found so far.
bool CrystalSearch::holds_somewhere() {
    for (;;) {
        std::vector<ArcId> const chain = cheapest_chain();
        if (chain.empty()) return false;
        bool changed = false;
        for (ArcId const a : chain) {
            if (arc(a).edge.checked) continue;
            if (check(arc(a))) {
                changed = true;
                break;
            }
        }
        if (!changed) return true;
    }
}

// The moves of a chain from the start to the nearest floor holding a crystal
// by boosts, then by moves not yet checked, within the power; empty when none.
std::vector<CrystalSearch::ArcId> CrystalSearch::cheapest_chain() const {
    std::unordered_map<Floor, Cost, Floor::Hash> best = {{start, {0, 0}}};
    std::unordered_map<Floor, ArcId, Floor::Hash> via;
    using Entry = std::pair<Cost, Floor>;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
    open.push({{0, 0}, start});
    while (!open.empty()) {
        auto const [cost, floor] = open.top();
        open.pop();
        if (best[floor] != cost) continue;
        if (crystal_floors.count(floor) > 0) {
            std::vector<ArcId> chain;
            for (Floor f = floor; f != start; f = arc(via[f]).from) chain.push_back(via[f]);
            std::reverse(chain.begin(), chain.end());
            return chain;
        }
        auto const leaving = out.find(floor);
        if (leaving == out.end()) continue;
        for (ArcId const a : leaving->second) {
            Arc const& move = arc(a);
            if (move.edge.failed) continue;
            Cost const next{cost.first + move.edge.boosts,
                            cost.second + (move.edge.checked ? 0 : 1)};
            if (next.first > power) continue;
            auto const known = best.find(move.to);
            if (known != best.end() && known->second <= next) continue;
            best[move.to] = next;
            via[move.to] = a;
            open.push({next, move.to});
        }
    }
    return {};
}

// Checks the first move of every floor's fewest-boost chain to a floor
// holding a crystal, over the moves charted, until all those hold.
void CrystalSearch::check_toward_crystals() {
    std::unordered_map<Floor, std::vector<ArcId>, Floor::Hash> into;
    for (std::size_t a = 0; a < arcs.size(); ++a) {
        into[arcs[a].to].push_back(ArcId{static_cast<int>(a)});
    }
    for (bool changed = true; changed;) {
        changed = false;
        std::unordered_map<Floor, int, Floor::Hash> best;
        std::unordered_map<Floor, ArcId, Floor::Hash> first;
        using Entry = std::pair<int, Floor>;  // boosts
        std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
        for (Floor const floor : crystal_floors) {
            best[floor] = 0;
            open.push({0, floor});
        }
        std::vector<Floor> order;
        while (!open.empty()) {
            auto const [boosts, floor] = open.top();
            open.pop();
            if (best[floor] != boosts) continue;
            auto const arriving = into.find(floor);
            if (arriving == into.end()) continue;
            for (ArcId const a : arriving->second) {
                Arc const& move = arc(a);
                if (move.edge.failed) continue;
                int const b = boosts + move.edge.boosts;
                if (b > power) continue;
                auto const known = best.find(move.from);
                if (known != best.end() && known->second <= b) continue;
                best[move.from] = b;
                if (first.count(move.from) == 0) order.push_back(move.from);
                first[move.from] = a;
                open.push({b, move.from});
            }
        }
        for (Floor const floor : order) {
            if (stopped()) return;
            Arc& move = arc(first[floor]);
            if (!move.edge.checked && check(move)) changed = true;
        }
        if (changed) continue;
        // Every first move holds: those of no boost lead the looks.
        for (Floor const floor : order) {
            Arc const& move = arc(first[floor]);
            MoveProgram const& program =
                finder.programs()[static_cast<std::size_t>(move.edge.index)];
            if (move.edge.boosts == 0 && program.presses == 0) {
                atlas.set_lead(floor.value(), MoveAtlas::Lead{move.node.value(), move.edge.index,
                                                              move.to.value()});
            }
        }
    }
}
