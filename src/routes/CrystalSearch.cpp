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
        crystal_places.push_back(node);
    }
    std::sort(crystal_places.begin(), crystal_places.end());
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
    if (std::optional<bool> const known = tabled()) return *known;
    return search(false);
}

void CrystalSearch::chart(int column, int row) {
    start = floor_of(Node{TileGrid::node(column, row)});
    chart_reached();
}

void CrystalSearch::chart_planet() {
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            if (!Place::standing(planet, column, row)) continue;
            Floor const floor = floor_of(Node{TileGrid::node(column, row)});
            if (!start.valid()) start = floor;
            reach(floor, 0);
        }
    }
    if (start.valid()) chart_reached();
}

void CrystalSearch::chart_reached() {
    if (!search(true)) return;
    std::vector<int> places;
    places.reserve(expanded.size());
    for (Node const node : expanded) places.push_back(node.value());
    std::sort(places.begin(), places.end());
    tabulate(places);
}

void CrystalSearch::rechart() {
    MoveAtlas::Reach* const reach = atlas.reach();
    if (reach == nullptr || reach->power != power) return;
    std::vector<MoveAtlas::Trial const*> known;
    for (int most = 0; most <= power; ++most) {
        auto const p = static_cast<std::size_t>(most);
        if (reach->crystals[p] != crystal_places) retabulate(*reach, most);
        if (reach->pending[p].empty()) continue;
        known.assign(reach->links.size(), nullptr);
        if (!spread(*reach, most, known, kNoGoal)) return;
    }
}

bool CrystalSearch::Waiting::operator<(Waiting const& other) const {
    // The queue puts the greatest first.
    return std::tie(boosts, distance, node) > std::tie(other.boosts, other.distance, other.node);
}

bool CrystalSearch::stopped() const {
    return stop != nullptr && stop->load(std::memory_order_relaxed);
}

// Explores from the start; a look ends once a chain holds, and goes on from
// no floor whose chains the chart's answers see whole. A chart explores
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
        if (seen_whole(floor, next.boosts)) continue;
        // Every program within the power, whatever this place cost: one that
        // presses more than is left may land before it fires them all.
        for (MoveFinder::Edge& edge : finder.moves_from(column, row, power, true)) {
            if (edge.move == SimulatedRoute::Move::Walk) continue;
            Floor const to = floor_of(Node{edge.to});
            int const boosts = next.boosts + edge.boosts;
            if (boosts > power) continue;
            if (reach(to, boosts) && rest(to) <= power - boosts) hopeful = true;
            out[floor].push_back(ArcId{static_cast<int>(arcs.size())});
            arcs.push_back(Arc{floor, next.node, to, std::move(edge)});
            judge(arcs.back(), false);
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

void CrystalSearch::settle(MoveFinder::Edge& edge, MoveFinder::Trial const& trial, int boosts) {
    edge.checked = true;
    edge.index = trial.index;
    edge.program = finder.programs()[static_cast<std::size_t>(trial.index)];
    edge.to = trial.to;
    edge.boosts = boosts;
    edge.spares.clear();
}

// The check of a program from a place at every frame rate and start, made
// now if the atlas does not know it yet.
MoveAtlas::Trial const& CrystalSearch::checked(int node, int index) {
    MoveAtlas::Trial& known = atlas.trial(node, index);
    if (known.check == MoveAtlas::Trial::Check::Unknown) {
        int most = known.boosts;
        bool const holding =
            finder.holds(finder.programs()[static_cast<std::size_t>(index)], TileGrid::column(node),
                         TileGrid::row(node), known.to, std::numeric_limits<int>::max(), most);
        known.check = holding ? MoveAtlas::Trial::Check::Holds : MoveAtlas::Trial::Check::Fails;
        known.most = static_cast<unsigned int>(std::min(most, MoveAtlas::Trial::kMostCounted));
    }
    return known;
}

// Settles a move on the fewest boosts any of its programs that hold fires
// (none fires fewer than flown once, so the first that fires as few ends
// it), checking the programs the atlas does not know yet when `checking`,
// else leaving the move as it is at the first of them. Whether that changed
// the move (it fails, or fires more).
bool CrystalSearch::judge(Arc& move, bool checking) {
    MoveFinder::Edge& edge = move.edge;
    int const was = edge.boosts;
    int best = std::numeric_limits<int>::max();
    MoveFinder::Trial chosen;
    for (MoveFinder::Trial const& trial : trials_of(edge)) {
        int const node = move.node.value();
        if (!checking && atlas.trial(node, trial.index).check == MoveAtlas::Trial::Check::Unknown) {
            return false;
        }
        MoveAtlas::Trial const& known = checked(node, trial.index);
        if (known.check == MoveAtlas::Trial::Check::Holds && known.most < best) {
            best = known.most;
            chosen = trial;
            if (best == was) break;
        }
    }
    if (best <= power) {
        settle(edge, chosen, best);
        return edge.boosts != was;
    }
    edge.checked = true;
    edge.failed = true;
    edge.spares.clear();
    return true;
}

// Whether a chain of moves that hold leads from the start to a floor holding
// a crystal within the power, over the moves found so far and the chart's
// answers.
bool CrystalSearch::holds_somewhere() {
    for (;;) {
        std::optional<std::vector<ArcId>> const chain = cheapest_chain();
        if (!chain) return false;
        bool changed = false;
        for (ArcId const a : *chain) {
            if (arc(a).edge.checked) continue;
            if (judge(arc(a), true)) {
                changed = true;
                break;
            }
        }
        if (!changed) return true;
    }
}

// The moves of a chain from the start to a floor holding a crystal, or to
// one from which the chart's answers go on, within the power: the fewest
// boosts in all, then the fewest moves not yet checked; none when there is no
// such chain.
std::optional<std::vector<CrystalSearch::ArcId>> CrystalSearch::cheapest_chain() const {
    std::unordered_map<Floor, Cost, Floor::Hash> best = {{start, {0, 0}}};
    std::unordered_map<Floor, ArcId, Floor::Hash> via;
    using Entry = std::pair<Cost, Floor>;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
    open.push({{0, 0}, start});
    std::optional<Entry> end;
    while (!open.empty()) {
        auto const [cost, floor] = open.top();
        open.pop();
        // Whatever comes later costs no less.
        if (end && !(cost < end->first)) break;
        if (best[floor] != cost) continue;
        int const left = rest(floor);
        if (left <= power - cost.first) {
            Cost const whole{cost.first + left, cost.second};
            if (!end || whole < end->first) end = Entry{whole, floor};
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
    if (!end) return std::nullopt;
    std::vector<ArcId> chain;
    for (Floor f = end->second; f != start; f = arc(via[f]).from) chain.push_back(via[f]);
    std::reverse(chain.begin(), chain.end());
    return chain;
}

// The answer from the start read from the chart's, if it tells. With
// crystals taken since (or any others lying about), the answers with this
// power are worked out again from the atlas first, unless they already say
// none is within reach from the start: fewer crystals are no nearer. Keeps
// the answers for the search, which may then end sooner.
std::optional<bool> CrystalSearch::tabled() {
    MoveAtlas::Reach* const reach = atlas.reach();
    if (reach == nullptr || power > reach->power) return std::nullopt;
    auto const found = reach->floors.find(start.value());
    std::size_t const goal = found == reach->floors.end() ? kNoGoal : found->second;
    auto const p = static_cast<std::size_t>(power);
    std::vector<int> const& made = reach->crystals[p];
    if (made != crystal_places) {
        if (goal != kNoGoal && reach->pending[p].empty() && told(*reach, goal) == false &&
            std::includes(made.begin(), made.end(), crystal_places.begin(), crystal_places.end())) {
            return false;
        }
        retabulate(*reach, power);
    }
    // Settled only as far as this look needs.
    if (!reach->pending[p].empty() &&
        (goal == kNoGoal ||
         reach->fewest[goal * (static_cast<std::size_t>(reach->power) + 1) + p] ==
             MoveAtlas::Reach::kFar)) {
        CrystalSearch settling(planet, reach->power, atlas, stop);
        std::vector<MoveAtlas::Trial const*> known(reach->links.size(), nullptr);
        if (!settling.spread(*reach, power, known, goal)) return std::nullopt;
    }
    table = reach;
    if (goal == kNoGoal) return std::nullopt;
    return told(*reach, goal);
}

// What the chart's answers tell from a floor (by its index): a chain within
// the power, or none, when the chart sees every chain within it whole.
std::optional<bool> CrystalSearch::told(MoveAtlas::Reach const& reach, std::size_t floor) const {
    auto const powers = static_cast<std::size_t>(reach.power) + 1;
    if (reach.fewest[floor * powers + static_cast<std::size_t>(power)] <= power) return true;
    if (reach.beyond[floor] > power) return false;
    return std::nullopt;
}

// The boosts a chain from a floor still needs to a crystal once there: none
// on a floor holding one, the chart's answer on one it charted, else more
// than any power.
int CrystalSearch::rest(Floor floor) const {
    if (crystal_floors.count(floor) > 0) return 0;
    int const far = std::numeric_limits<int>::max() / 2;
    if (table == nullptr) return far;
    auto const found = table->floors.find(floor.value());
    if (found == table->floors.end()) return far;
    std::uint8_t const fewest =
        table->fewest[found->second * (static_cast<std::size_t>(table->power) + 1) +
                      static_cast<std::size_t>(power)];
    return fewest == MoveAtlas::Reach::kFar ? far : fewest;
}

// Whether the chart's answers say that no chain from a floor reached with
// `boosts` leads anywhere but through floors they answer for: then the
// search need not go on from it.
bool CrystalSearch::seen_whole(Floor floor, int boosts) const {
    if (table == nullptr) return false;
    auto const found = table->floors.find(floor.value());
    return found != table->floors.end() && table->beyond[found->second] > power - boosts;
}

// Works out, for every floor of the standing places charted (each with every
// program flown that a look with this power or less would try there), the
// answer with each power up to this one, and keeps them in the atlas; false
// when stopped. With p boosts a floor's fewest boosts to a crystal are found
// from the crystals backwards over the moves a look with p would try (see
// spread). A chain beyond the charted floors is not seen: each floor also
// keeps the fewest boosts (flown once, or as checked) to a floor beyond.
bool CrystalSearch::tabulate(std::vector<int> const& places) {
    using Link = MoveAtlas::Reach::Link;
    MoveAtlas::Reach reach;
    reach.power = power;
    reach.crystals.assign(static_cast<std::size_t>(power) + 1, crystal_places);
    reach.places = places;
    for (int const node : places) {
        reach.floors.emplace(floor_of(Node{node}).value(), reach.floors.size());
    }
    std::vector<MoveProgram> const& family = finder.programs();
    // Floor by floor, so that the links out of each are together.
    std::vector<std::pair<int, int>> by_floor;
    by_floor.reserve(places.size());
    for (int const node : places) {
        by_floor.emplace_back(static_cast<int>(reach.floors[floor_of(Node{node}).value()]), node);
    }
    std::sort(by_floor.begin(), by_floor.end());
    for (auto const& [from, node] : by_floor) {
        if (stopped()) return false;
        int const column = TileGrid::column(node);
        int const row = TileGrid::row(node);
        int const boosting[2] = {finder.boosting_power(column, row, -1),
                                 finder.boosting_power(column, row, 1)};
        MoveAtlas::Trial const* const known = atlas.place(node, family.size());
        for (std::size_t index = 0; index < family.size(); ++index) {
            MoveAtlas::Trial const& trial = known[index];
            if (trial.to < 0 || trial.check == MoveAtlas::Trial::Check::Fails) continue;
            MoveProgram const& program = family[index];
            int const least =
                program.presses == 0
                    ? 0
                    : std::max(program.presses, boosting[program.direction > 0 ? 1 : 0]);
            if (least > power) continue;
            auto const to = reach.floors.find(floor_of(Node{trial.to}).value());
            reach.links.push_back(
                Link{from, to == reach.floors.end() ? -1 : static_cast<int>(to->second), node,
                     static_cast<std::uint16_t>(index), static_cast<std::uint8_t>(least)});
        }
    }
    std::size_t const count = reach.floors.size();
    auto const first_of = [&](std::vector<std::size_t>& first, auto const& key) {
        first.assign(count + 1, 0);
        for (Link const& link : reach.links) {
            if (key(link) >= 0) ++first[static_cast<std::size_t>(key(link)) + 1];
        }
        for (std::size_t f = 0; f < count; ++f) first[f + 1] += first[f];
    };
    first_of(reach.first_out, [](Link const& link) { return link.from; });
    first_of(reach.first_in, [](Link const& link) { return link.to; });
    reach.in.resize(reach.first_in[count]);
    std::vector<std::size_t> next(reach.first_in.begin(), reach.first_in.end() - 1);
    for (std::size_t l = 0; l < reach.links.size(); ++l) {
        int const to = reach.links[l].to;
        if (to >= 0) reach.in[next[static_cast<std::size_t>(to)]++] = static_cast<std::uint32_t>(l);
    }

    std::vector<MoveAtlas::Trial const*> known(reach.links.size(), nullptr);
    auto const powers = static_cast<std::size_t>(power) + 1;
    reach.fewest.assign(count * powers, MoveAtlas::Reach::kFar);
    reach.toward.assign(count * powers, -1);
    reach.pending.resize(powers);
    for (int most = 0; most <= power; ++most) {
        auto& offers = reach.pending[static_cast<std::size_t>(most)];
        offers.resize(static_cast<std::size_t>(most) + 1);
        for (Floor const floor : crystal_floors) {
            auto const charted = reach.floors.find(floor.value());
            if (charted != reach.floors.end()) {
                offers[0].sure.push_back(
                    {static_cast<int>(charted->second), MoveAtlas::Reach::kNoLink});
            }
        }
        if (!spread(reach, most, known, kNoGoal)) return false;
    }

    // The fewest boosts to a floor beyond the chart, up to the power.
    reach.beyond.assign(count, MoveAtlas::Reach::kFar);
    std::vector<std::vector<int>> buckets(powers);
    auto const offer = [&](int from, int total) {
        auto const f = static_cast<std::size_t>(from);
        if (total > power || total >= reach.beyond[f]) return;
        reach.beyond[f] = static_cast<std::uint8_t>(total);
        buckets[static_cast<std::size_t>(total)].push_back(from);
    };
    for (std::size_t l = 0; l < reach.links.size(); ++l) {
        Link const& link = reach.links[l];
        MoveAtlas::Trial const& trial = this->known(link, known[l]);
        if (link.to < 0 && trial.check != MoveAtlas::Trial::Check::Fails) {
            offer(link.from, cost(trial));
        }
    }
    for (int boosts = 0; boosts <= power; ++boosts) {
        std::vector<int>& bucket = buckets[static_cast<std::size_t>(boosts)];
        for (std::size_t k = 0; k < bucket.size(); ++k) {
            auto const floor = static_cast<std::size_t>(bucket[k]);
            if (reach.beyond[floor] != boosts) continue;
            for (std::size_t i = reach.first_in[floor]; i < reach.first_in[floor + 1]; ++i) {
                std::size_t const l = reach.in[i];
                MoveAtlas::Trial const& trial = this->known(reach.links[l], known[l]);
                if (trial.check == MoveAtlas::Trial::Check::Fails) continue;
                offer(reach.links[l].from, boosts + cost(trial));
            }
        }
    }
    atlas.set_reach(std::move(reach));
    return true;
}

// Begins the answers with `most` boosts again for the crystals lying about
// now, in place, leaving them to be settled (see spread). With crystals only
// taken since, only the floors whose chains ended on a floor that holds none
// now lose their answer, and are offered again from the floors around them
// (the offers still pending stand, but for those into such floors); else
// every floor is settled anew.
void CrystalSearch::retabulate(MoveAtlas::Reach& reach, int most) {
    std::vector<int>& made = reach.crystals[static_cast<std::size_t>(most)];
    std::size_t const count = reach.floors.size();
    auto const powers = static_cast<std::size_t>(reach.power) + 1;
    auto const at = [&](std::size_t floor) {
        return floor * powers + static_cast<std::size_t>(most);
    };
    std::vector<MoveAtlas::Trial const*> known(reach.links.size(), nullptr);
    auto& offers = reach.pending[static_cast<std::size_t>(most)];
    if (std::includes(made.begin(), made.end(), crystal_places.begin(), crystal_places.end())) {
        std::vector<char> emptied(count, 0);
        for (int const node : made) {
            Floor const floor = floor_of(Node{node});
            auto const charted = reach.floors.find(floor.value());
            if (charted != reach.floors.end() && crystal_floors.count(floor) == 0) {
                emptied[charted->second] = 1;
            }
        }
        std::vector<std::size_t> lost;
        for (std::size_t f = 0; f < count; ++f) {
            int const toward = reach.toward[at(f)];
            if (toward >= 0 && emptied[static_cast<std::size_t>(toward)] != 0) lost.push_back(f);
        }
        for (std::size_t const f : lost) {
            reach.fewest[at(f)] = MoveAtlas::Reach::kFar;
            reach.toward[at(f)] = -1;
        }
        // The offers still pending stand (one into a floor no longer settled
        // is dropped unchecked when taken), but for the crystals' own of
        // those taken.
        offers.resize(static_cast<std::size_t>(most) + 1);
        std::vector<MoveAtlas::Reach::Offer>& seeds = offers[0].sure;
        seeds.erase(std::remove_if(seeds.begin(), seeds.end(),
                                   [&](MoveAtlas::Reach::Offer const& offer) {
                                       return offer.link == MoveAtlas::Reach::kNoLink &&
                                              emptied[static_cast<std::size_t>(offer.floor)] != 0;
                                   }),
                    seeds.end());
        for (std::size_t const f : lost) {
            for (std::size_t l = reach.first_out[f]; l < reach.first_out[f + 1]; ++l) {
                MoveAtlas::Reach::Link const& link = reach.links[l];
                if (link.power > most || link.to < 0) continue;
                std::uint8_t const there = reach.fewest[at(static_cast<std::size_t>(link.to))];
                if (there == MoveAtlas::Reach::kFar) continue;
                MoveAtlas::Trial const& trial = this->known(link, known[l]);
                if (trial.check == MoveAtlas::Trial::Check::Fails) continue;
                int const total = there + cost(trial);
                if (total > most) continue;
                MoveAtlas::Reach::Offer const offer{static_cast<int>(f), static_cast<int>(l)};
                MoveAtlas::Reach::Bucket& bucket = offers[static_cast<std::size_t>(total)];
                (trial.check == MoveAtlas::Trial::Check::Holds ? bucket.sure : bucket.unsure)
                    .push_back(offer);
            }
        }
    } else {
        offers.assign(static_cast<std::size_t>(most) + 1, {});
        for (std::size_t f = 0; f < count; ++f) {
            reach.fewest[at(f)] = MoveAtlas::Reach::kFar;
            reach.toward[at(f)] = -1;
        }
        for (Floor const floor : crystal_floors) {
            auto const charted = reach.floors.find(floor.value());
            if (charted != reach.floors.end()) {
                offers[0].sure.push_back(
                    {static_cast<int>(charted->second), MoveAtlas::Reach::kNoLink});
            }
        }
    }
    made = crystal_places;
}

// What the atlas knows of a link's program, looked up once.
MoveAtlas::Trial const& CrystalSearch::known(MoveAtlas::Reach::Link const& link,
                                             MoveAtlas::Trial const*& cached) {
    if (cached == nullptr) cached = &atlas.trial(link.node, link.program);
    return *cached;
}

// The boosts a move counts: as many as it fires at most where checked, else
// as flown once, which it fires at least.
int CrystalSearch::cost(MoveAtlas::Trial const& trial) {
    return trial.check == MoveAtlas::Trial::Check::Holds ? static_cast<int>(trial.most)
                                                         : static_cast<int>(trial.boosts);
}

// Settles floors with `most` boosts from the offers pending, until floor
// `goal` is settled or every floor is: a floor is settled by the cheapest
// offer of a link into a settled floor, counted flown once until taken. Only
// then is it checked, and if it fails or fires more it is offered again, so
// that only moves of the fewest-boost chains are checked. Among offers as
// cheap, those known to hold are taken first. False when stopped, with the
// offers left as they were.
bool CrystalSearch::spread(MoveAtlas::Reach& reach, int most,
                           std::vector<MoveAtlas::Trial const*>& known, std::size_t goal) {
    using Reach = MoveAtlas::Reach;
    auto const powers = static_cast<std::size_t>(reach.power) + 1;
    auto const at = [&](std::size_t floor) {
        return floor * powers + static_cast<std::size_t>(most);
    };
    std::vector<Reach::Bucket>& offers = reach.pending[static_cast<std::size_t>(most)];
    for (int boosts = 0; boosts <= most && !offers.empty(); ++boosts) {
        Reach::Bucket& bucket = offers[static_cast<std::size_t>(boosts)];
        while (!bucket.sure.empty() || !bucket.unsure.empty()) {
            std::vector<Reach::Offer>& from = bucket.sure.empty() ? bucket.unsure : bucket.sure;
            Reach::Offer const offer = from.back();
            auto const floor = static_cast<std::size_t>(offer.floor);
            if (reach.fewest[at(floor)] != Reach::kFar) {
                from.pop_back();
                continue;
            }
            int toward = offer.floor;
            if (offer.link != Reach::kNoLink) {
                auto const l = static_cast<std::size_t>(offer.link);
                Reach::Link const& link = reach.links[l];
                auto const to = static_cast<std::size_t>(link.to);
                // Into a floor that lost its answer since it was offered.
                if (reach.fewest[at(to)] == Reach::kFar) {
                    from.pop_back();
                    continue;
                }
                MoveAtlas::Trial const& trial = this->known(link, known[l]);
                if (trial.check == MoveAtlas::Trial::Check::Unknown) {
                    if (stopped()) return false;
                    checked(link.node, link.program);
                }
                from.pop_back();
                if (trial.check == MoveAtlas::Trial::Check::Fails) continue;
                int const total = reach.fewest[at(to)] + cost(trial);
                if (total != boosts) {
                    if (total <= most)
                        offers[static_cast<std::size_t>(total)].sure.push_back(offer);
                    continue;
                }
                toward = reach.toward[at(to)];
            } else {
                from.pop_back();
            }
            reach.fewest[at(floor)] = static_cast<std::uint8_t>(boosts);
            reach.toward[at(floor)] = toward;
            for (std::size_t i = reach.first_in[floor]; i < reach.first_in[floor + 1]; ++i) {
                std::size_t const l = reach.in[i];
                Reach::Link const& link = reach.links[l];
                if (link.power > most) continue;
                if (reach.fewest[at(static_cast<std::size_t>(link.from))] != Reach::kFar) {
                    continue;
                }
                MoveAtlas::Trial const& trial = this->known(link, known[l]);
                if (trial.check == MoveAtlas::Trial::Check::Fails) continue;
                int const total = boosts + cost(trial);
                if (total > most) continue;
                Reach::Bucket& next = offers[static_cast<std::size_t>(total)];
                (trial.check == MoveAtlas::Trial::Check::Holds ? next.sure : next.unsure)
                    .push_back({link.from, static_cast<int>(l)});
            }
            if (floor == goal) return true;
        }
    }
    offers.clear();
    return true;
}
