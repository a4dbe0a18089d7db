#include "actors/SimulatedRoute.h"

#include "actors/Item.h"
#include "actors/MoveAtlas.h"
#include "actors/Player.h"
#include "actors/PlayerCommands.h"
#include "actors/RoutePlanner.h"
#include "world/Planet.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <limits>
#include <numeric>
#include <queue>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace {

constexpr int kColumns = Planet::kColumns;
constexpr int kRows = Planet::kRows;
constexpr int kTile = Planet::kTileSize;
constexpr int kNodes = kColumns * kRows;
constexpr int kNone = -1;

int wrap(int column) { return column & (kColumns - 1); }

int node_of(int column, int row) { return row * kColumns + wrap(column); }
int column_of(int node) { return node % kColumns; }
int row_of(int node) { return node / kColumns; }

bool solid(Planet const& planet, int column, int row) {
    return Planet::solid(planet.get_tile(wrap(column), row).value);
}

// The player's feet on the top of the solid tile (column, row), the two tiles
// above it open.
bool standing(Planet const& planet, int column, int row) {
    return row >= 0 && row < kRows && solid(planet, column, row) &&
           !solid(planet, column, row - 1) && !solid(planet, column, row - 2);
}

// The floors: runs of standing places side by side on one row, which walks
// join both ways. A floor is named by the node of its leftmost place.
class Floors {
public:
    Floors(Planet const& planet, MoveAtlas& atlas) : planet(planet), atlas(atlas) {}

    int of(int column, int row) {
        int& known = atlas.floor_name(node_of(column, row));
        if (known == kNone) {
            SimulatedRoute::Place const floor = SimulatedRoute::floor_of(planet, {column, row});
            known = node_of(floor.column, floor.row);
        }
        return known;
    }

private:
    Planet const& planet;
    MoveAtlas& atlas;
};

// A program (by its index in the family flown) and where it ended when
// flown once.
struct Trial {
    int to = kNone;
    int index = kNone;
};

struct Edge {
    int to = kNone;
    SimulatedRoute::Move move = SimulatedRoute::Move::Walk;
    int boosts = 0;
    MoveProgram program;
    int index = kNone;  // of the program in the family it was flown from
    // Whether the move has been flown at every frame rate and start, and
    // whether it failed there.
    bool checked = false;
    bool failed = false;
    // Other programs from the same place that ended on the same floor
    // firing as many boosts, flown once: tried in turn if this one fails.
    std::vector<Trial> spares;
};

// The standing places reachable from the start and the moves between them:
// places are numbered as they are found, `out[p]` lists the moves from p.
struct Graph {
    std::vector<int> nodes;
    std::vector<int> place_of = std::vector<int>(kNodes, kNone);
    std::vector<std::vector<Edge>> out;

    int place(int node) {
        int& id = place_of[node];
        if (id == kNone) {
            id = static_cast<int>(nodes.size());
            nodes.push_back(node);
            out.emplace_back();
        }
        return id;
    }
};

SimulatedRoute::Move kind_of(MoveProgram const& program, int boosts) {
    if (!program.jump) return SimulatedRoute::Move::Fall;
    if (boosts > 0) return SimulatedRoute::Move::Boost;
    return program.run > 0 ? SimulatedRoute::Move::Leap : SimulatedRoute::Move::Jump;
}

// Whether anything but open floor lies ahead of a standing place, heading
// `d`: an edge or another floor within `span` columns, or rock up to
// `rows` rows above them. From an even floor under open air no move ends
// anywhere a walk does not, so no program is tried there.
bool eventful(Planet const& planet, int column, int row, int d, int span, int rows) {
    for (int k = -1; k <= span; ++k) {
        int const c = column + d * k;
        if (!standing(planet, c, row)) return true;
        for (int up = 3; up <= rows; ++up) {
            if (solid(planet, c, row - up)) return true;
        }
    }
    return false;
}

// Flies a program once, at the first frame pattern from the middle of
// standing place (column, row): a move worth checking when it ends on
// another floor.
// The floor it leaves spans the columns from `left` to `right`, wrapping at
// the seam.
bool try_move(Planet const& planet, Player& scratch, Floors& floors, MoveProgram const& program,
              int column, int row, int left, int right, int budget, Edge& edge) {
    auto const& patterns = SimulatedRoute::frame_patterns();
    MoveProgram::Outcome const first = program.fly(planet, scratch, kTile * column + kTile * 0.5,
                                                   kTile * row, patterns[0], row, left, right);
    if (!first.stands || first.boosts > budget) return false;
    if (floors.of(first.column, first.row) == floors.of(column, row)) return false;
    edge.to = node_of(first.column, first.row);
    edge.boosts = first.boosts;
    edge.program = program;
    edge.move = kind_of(program, first.boosts);
    return true;
}

// Whether a move found by try_move ends on the same floor at every frame
// pattern and from every start within the tolerance, firing at most
// `budget` boosts; on success `boosts` is the most it fires on any of them.
bool holds(Planet const& planet, Player& scratch, Floors& floors, MoveProgram const& program,
           int column, int row, int to, int budget, int& boosts) {
    auto const& patterns = SimulatedRoute::frame_patterns();
    double const middle = kTile * column + kTile * 0.5;
    double const feet = kTile * row;
    int const floor = floors.of(column_of(to), row_of(to));
    // The middle first, then outwards to both ends of the tolerance.
    std::vector<double> starts = {0.0};
    for (double dx = SimulatedRoute::kStartSpacing; dx <= SimulatedRoute::kTolerance;
         dx += SimulatedRoute::kStartSpacing) {
        starts.push_back(-dx);
        starts.push_back(dx);
    }
    // Rate by rate, the fewest frames first: a move that fails somewhere
    // most often fails at 60 Hz.
    for (std::size_t k = 0; k < patterns.size(); ++k) {
        for (double const dx : starts) {
            if (k == 0 && dx == 0) continue;
            MoveProgram::Outcome const other =
                program.fly(planet, scratch, middle + dx, feet, patterns[k]);
            if (!other.stands || floors.of(other.column, other.row) != floor) return false;
            boosts = std::max(boosts, other.boosts);
            if (boosts > budget) return false;
        }
    }
    return true;
}

// How far above a standing place anything can matter to its moves.
struct Rows {
    Rows(Planet const& planet, int max_boosts) {
        // Rows a full jump rises, and two for the body.
        double const rise = Player::kJumpVelocity * Player::kJumpVelocity / (2 * planet.gravity());
        jump = static_cast<int>(std::ceil(rise / kTile)) + 2;
        boost = static_cast<int>(std::ceil((max_boosts + 1) * rise / kTile)) + 2;
    }
    int jump = 0;   // a full jump
    int boost = 0;  // a full jump and every boost
};

// The moves out of standing place (column, row) with `budget` boosts left:
// walks to the places beside it, and every program of `family` worth trying
// there that ends on another floor within the budget when flown once, one
// move for each floor and count of boosts with the other programs that end
// there as its spares. The moves end at nodes. Each program's flight is
// looked up in `atlas` and kept there, if one is given.
std::vector<Edge> moves_from(Planet const& planet, Player& scratch, Floors& floors,
                             std::vector<MoveProgram> const& family, Rows const& rows, int column,
                             int row, int budget, MoveAtlas* atlas = nullptr) {
    bool const ahead[2] = {eventful(planet, column, row, -1, 4, rows.jump),
                           eventful(planet, column, row, 1, 4, rows.jump)};
    bool const above[2] = {eventful(planet, column, row, -1, 8, rows.boost),
                           eventful(planet, column, row, 1, 8, rows.boost)};
    std::vector<Edge> moves;
    for (int const step : {-1, 1}) {
        if (standing(planet, column + step, row)) {
            Edge walk;
            walk.to = node_of(column + step, row);
            walk.checked = true;
            moves.push_back(walk);
        }
    }
    int const left = SimulatedRoute::floor_of(planet, {column, row}).column;
    int right = column;
    for (int n = 1; n < kColumns && standing(planet, right + 1, row); ++n) ++right;
    MoveAtlas::Trial* const known_here =
        atlas == nullptr ? nullptr : atlas->place(node_of(column, row), family.size());
    for (std::size_t index = 0; index < family.size(); ++index) {
        MoveProgram const& program = family[index];
        if (program.presses > budget) continue;
        int const side = program.direction > 0 ? 1 : 0;
        if (!(program.presses > 0 ? above[side] : ahead[side])) continue;
        // A creep only ends where the floor does.
        if (program.creep && standing(planet, column + program.direction, row)) continue;
        Edge edge;
        if (atlas == nullptr) {
            if (!try_move(planet, scratch, floors, program, column, row, left, wrap(right), budget,
                          edge)) {
                continue;
            }
        } else {
            MoveAtlas::Trial& known = known_here[index];
            if (known.to == MoveAtlas::Trial::kUnflown) {
                known.to = MoveAtlas::Trial::kNowhere;
                if (try_move(planet, scratch, floors, program, column, row, left, wrap(right),
                             std::numeric_limits<int>::max(), edge)) {
                    known.to = edge.to;
                    known.boosts = static_cast<std::uint8_t>(edge.boosts);
                }
            }
            if (known.to == MoveAtlas::Trial::kNowhere || known.boosts > budget) continue;
            edge.to = known.to;
            edge.boosts = known.boosts;
            edge.program = program;
            edge.move = kind_of(program, known.boosts);
        }
        edge.index = static_cast<int>(index);
        auto const same = std::find_if(moves.begin(), moves.end(), [&](Edge const& other) {
            return other.move != SimulatedRoute::Move::Walk && other.boosts == edge.boosts &&
                   floors.of(column_of(other.to), row_of(other.to)) ==
                       floors.of(column_of(edge.to), row_of(edge.to));
        });
        if (same == moves.end()) {
            moves.push_back(edge);
        } else {
            same->spares.push_back(Trial{edge.to, edge.index});
        }
    }
    return moves;
}

// Explores the standing places from the start, fewest boosts first, with
// every move from each that keeps the route within `max_boosts` when flown
// once; whether each holds at every frame rate is checked later, only for
// the moves a route takes. It goes on where it stopped each time asked.
class Explorer {
public:
    enum class Result { More, Done, Stopped };

    Explorer(Planet const& planet, Floors& floors, Graph& graph, int start, int max_boosts,
             std::atomic<bool> const* stop, std::vector<MoveProgram> family)
        : planet(planet),
          floors(floors),
          graph(graph),
          max_boosts(max_boosts),
          stop(stop),
          family(std::move(family)),
          rows(planet, max_boosts),
          buckets(max_boosts + 1) {
        reach(start, 0);
    }

    std::vector<MoveProgram> const& programs() const { return family; }

    // Expands places until `total` have been in all.
    Result expand(int total) {
        for (; layer <= max_boosts; ++layer, next = 0) {
            for (; next < buckets[layer].size(); ++next) {
                int const id = buckets[layer][next];
                if (id < static_cast<int>(expanded.size()) && expanded[id]) continue;
                if (fewest[id] != layer) continue;
                if (places >= total) return Result::More;
                if (stop != nullptr && stop->load(std::memory_order_relaxed)) {
                    return Result::Stopped;
                }
                if (id >= static_cast<int>(expanded.size())) expanded.resize(id + 1, 0);
                expanded[id] = 1;
                ++places;
                expand_place(id);
            }
        }
        return Result::Done;
    }

private:
    void reach(int node, int boosts) {
        int const id = graph.place(node);
        if (id >= static_cast<int>(fewest.size())) fewest.resize(id + 1, max_boosts + 1);
        if (boosts < fewest[id]) {
            fewest[id] = boosts;
            buckets[boosts].push_back(id);
        }
    }

    void expand_place(int id) {
        int const column = column_of(graph.nodes[id]);
        int const row = row_of(graph.nodes[id]);
        std::vector<Edge> moves =
            moves_from(planet, scratch, floors, family, rows, column, row, max_boosts - layer);
        for (Edge& edge : moves) {
            reach(edge.to, layer + edge.boosts);
            edge.to = graph.place_of[edge.to];
            for (Trial& spare : edge.spares) {
                reach(spare.to, layer + edge.boosts);
                spare.to = graph.place_of[spare.to];
            }
        }
        graph.out[id] = std::move(moves);
    }

    Planet const& planet;
    Floors& floors;
    Graph& graph;
    int max_boosts;
    std::atomic<bool> const* stop;
    std::vector<MoveProgram> family;
    Player scratch;
    Rows rows;
    std::vector<int> fewest;
    std::vector<std::vector<int>> buckets;
    std::vector<char> expanded;
    int layer = 0;
    std::size_t next = 0;
    int places = 0;
};

// The standing places holding a crystal, as nodes, one for each crystal: a
// crystal counts where its box holds the feet of a player standing anywhere
// within the tolerance of the middle of its column.
std::vector<int> crystal_nodes(Planet const& planet) {
    std::vector<int> nodes;
    for (Item const& item : planet.items) {
        if (item.type != Item::Type::Crystal) continue;
        int const column = static_cast<int>(std::floor(item.x / kTile));
        double const row = item.y / kTile;
        int const feet = static_cast<int>(row);
        if (feet != row || !standing(planet, column, feet)) continue;
        double const middle = kTile * column + kTile * 0.5;
        if (!item.rect().contains(middle - SimulatedRoute::kTolerance, kTile * feet) ||
            !item.rect().contains(middle + SimulatedRoute::kTolerance, kTile * feet)) {
            continue;
        }
        nodes.push_back(node_of(column, feet));
    }
    return nodes;
}

struct Planned {
    std::vector<SimulatedRoute::Step> steps;
    std::vector<SimulatedRoute::Place> crystals;
    int boosts = 0;
};

// The best route over the moves found so far from place `from`. It plans on
// every move found, then checks the moves the route takes at every frame
// rate and start; one that fails is dropped and the route planned again,
// until every move on it holds. False when stopped.
bool plan(Planet const& planet, Floors& floors, Player& scratch, Graph& graph,
          std::vector<MoveProgram> const& family, int from, int max_boosts,
          std::atomic<bool> const* stop, Planned& planned) {
    int const count = static_cast<int>(graph.nodes.size());
    std::vector<int> const& places = graph.nodes;
    std::vector<int> first_edge(count + 1, 0);
    std::vector<Edge*> edges;
    std::vector<int> sources;
    for (int p = 0; p < count; ++p) {
        first_edge[p] = static_cast<int>(edges.size());
        for (Edge& edge : graph.out[p]) {
            edges.push_back(&edge);
            sources.push_back(p);
        }
    }
    first_edge[count] = static_cast<int>(edges.size());

    std::vector<std::uint8_t> crystals_at(count, 0);
    for (int const node : crystal_nodes(planet)) {
        int const id = graph.place_of[node];
        if (id == kNone) continue;
        crystals_at[id] = static_cast<std::uint8_t>(std::min(crystals_at[id] + 1, 255));
    }

    // A move that failed goes back to where it leaves: nowhere.
    std::vector<RoutePlanner::Arc> arcs(edges.size());
    for (std::size_t e = 0; e < edges.size(); ++e) {
        arcs[e] = edges[e]->failed ? RoutePlanner::Arc{sources[e], 0}
                                   : RoutePlanner::Arc{edges[e]->to, edges[e]->boosts};
    }
    for (;;) {
        RoutePlanner const planner(first_edge, arcs, crystals_at, from, max_boosts);
        bool changed = false;
        for (RoutePlanner::Leg const& leg : planner.legs()) {
            std::size_t const e = static_cast<std::size_t>(leg.arc);
            Edge& edge = *edges[e];
            if (edge.checked) continue;
            if (stop != nullptr && stop->load(std::memory_order_relaxed)) return false;
            edge.checked = true;
            int const node = places[sources[e]];
            auto const check = [&](MoveProgram const& program, int to, int& boosts) {
                boosts = edge.boosts;
                return holds(planet, scratch, floors, program, column_of(node), row_of(node),
                             places[to], max_boosts, boosts);
            };
            int boosts = 0;
            // The program found first, then the others found from here onto
            // the same floor.
            std::vector<Trial> trials = {Trial{edge.to, edge.index}};
            trials.insert(trials.end(), edge.spares.begin(), edge.spares.end());
            bool held = false;
            for (Trial const& trial : trials) {
                MoveProgram const& program = family[static_cast<std::size_t>(trial.index)];
                held = check(program, trial.to, boosts);
                if (held) {
                    // Another program may end elsewhere on that floor: the
                    // route walks on from there, planned anew.
                    if (trial.to != edge.to) changed = true;
                    edge.program = program;
                    edge.index = trial.index;
                    edge.to = trial.to;
                    arcs[e].to = edge.to;
                    break;
                }
            }
            edge.spares.clear();
            edge.spares.shrink_to_fit();
            if (!held) {
                edge.failed = true;
                arcs[e] = {sources[e], 0};
                changed = true;
            } else if (boosts != edge.boosts) {
                edge.boosts = boosts;
                edge.move = kind_of(edge.program, boosts);
                arcs[e].boosts = boosts;
                changed = true;
            }
        }
        if (changed) continue;
        auto const place_at = [&](int id) {
            return SimulatedRoute::Place{column_of(places[id]), row_of(places[id])};
        };
        planned = Planned{};
        for (RoutePlanner::Leg const& leg : planner.legs()) {
            Edge const& edge = *edges[leg.arc];
            SimulatedRoute::Step step;
            step.move = edge.move;
            step.from = place_at(planner.source(leg.arc));
            step.to = place_at(edge.to);
            step.boosts = edge.boosts;
            step.crystals = leg.crystals;
            step.program = edge.program;
            planned.boosts += step.boosts;
            planned.steps.push_back(step);
        }
        for (int id : planner.collected()) {
            for (int i = 0; i < crystals_at[id]; ++i) {
                planned.crystals.push_back({place_at(id).column, place_at(id).row - 1});
            }
        }
        return true;
    }
}

// Whether a route from a standing place firing at most `power` boosts
// collects a crystal: the answer of a route worked out until it collects
// one, found sooner. Reaching a place reaches its whole floor by walks, and
// the places are tried fewest boosts first and, among those, nearest a
// crystal first. Once a floor holding a crystal is reached, the fewest-boost
// moves there (of those, the fewest not yet checked) are checked at every
// frame rate and start, and one that fails is dropped, until a chain of moves
// holds or none is left; then the places are tried on. Every flight and check
// is looked up in the atlas, and kept there.
class CrystalSearch {
public:
    CrystalSearch(Planet const& planet, int power, MoveAtlas& atlas,
                  std::atomic<bool> const* stop = nullptr)
        : planet(planet),
          atlas(atlas),
          floors(planet, atlas),
          power(power),
          stop(stop),
          family(SimulatedRoute::programs(planet.gravity(), power)),
          rows(planet, power) {
        for (int const node : crystal_nodes(planet)) {
            crystals.push_back(node);
            crystal_floors.insert(floors.of(column_of(node), row_of(node)));
        }
    }

    bool from(int start_column, int start_row) {
        start = floors.of(start_column, start_row);
        if (crystal_floors.count(start) > 0) return true;
        if (crystal_floors.empty()) return false;
        return search(false);
    }

    // Flies every program from every place within reach, each with the
    // whole power, then checks the moves that begin each floor's
    // fewest-boost chain to a crystal: what later looks from those places
    // ask of the atlas most.
    void chart(int start_column, int start_row) {
        start = floors.of(start_column, start_row);
        if (search(true)) check_toward_crystals();
    }

private:
    // A move between floors found from a place of `from`.
    struct Arc {
        int from;
        int node;  // the place it leaves
        int to;
        Edge edge;
    };
    struct Waiting {
        int boosts;
        int distance;  // tiles to the nearest crystal, across and up or down
        int node;
        bool operator<(Waiting const& other) const {
            // The queue puts the greatest first.
            return std::tie(boosts, distance, node) >
                   std::tie(other.boosts, other.distance, other.node);
        }
    };
    // Boosts, then moves not yet checked: a chain's cost.
    using Cost = std::pair<int, int>;

    bool stopped() const { return stop != nullptr && stop->load(std::memory_order_relaxed); }

    // Explores from the start; a look ends once a chain holds. A chart
    // explores everything, and is false only when stopped.
    bool search(bool charting) {
        reach(start, 0);
        bool hopeful = false;
        while (!queue.empty()) {
            Waiting const next = queue.top();
            queue.pop();
            int const column = column_of(next.node);
            int const row = row_of(next.node);
            int const floor = floors.of(column, row);
            if (next.boosts != fewest[floor] || !expanded.insert(next.node).second) continue;
            if (stopped()) return false;
            int const budget = charting ? power : power - next.boosts;
            for (Edge& edge :
                 moves_from(planet, scratch, floors, family, rows, column, row, budget, &atlas)) {
                if (edge.move == SimulatedRoute::Move::Walk) continue;
                int const to = floors.of(column_of(edge.to), row_of(edge.to));
                int const boosts = next.boosts + edge.boosts;
                if (boosts > power) continue;
                if (reach(to, boosts) && crystal_floors.count(to) > 0) hopeful = true;
                out[floor].push_back(static_cast<int>(arcs.size()));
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
    bool reach(int floor, int boosts) {
        auto const known = fewest.find(floor);
        if (known != fewest.end() && known->second <= boosts) return false;
        fewest[floor] = boosts;
        int const row = row_of(floor);
        int column = column_of(floor);
        for (int n = 0; n < kColumns && standing(planet, column, row); ++n, ++column) {
            queue.push({boosts, distance(column, row), node_of(column, row)});
        }
        return true;
    }

    int distance(int column, int row) const {
        int nearest = kColumns + kRows;
        for (int const node : crystals) {
            int const across = wrap(column - column_of(node));
            nearest = std::min(nearest,
                               std::min(across, kColumns - across) + std::abs(row - row_of(node)));
        }
        return nearest;
    }

    // The programs of a move: the one found first, then its spares.
    std::vector<Trial> trials_of(Edge const& edge) const {
        std::vector<Trial> trials = {Trial{edge.to, edge.index}};
        trials.insert(trials.end(), edge.spares.begin(), edge.spares.end());
        return trials;
    }

    // Settles a new move as far as the atlas knows its programs' checks,
    // in the order they are tried; checks nothing itself.
    void recall(Arc& arc) {
        Edge& edge = arc.edge;
        std::size_t tried = 0;
        for (Trial const& trial : trials_of(edge)) {
            MoveAtlas::Trial const& known = atlas.trial(arc.node, trial.index);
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

    void settle(Edge& edge, Trial const& trial, int boosts) {
        edge.checked = true;
        edge.index = trial.index;
        edge.program = family[static_cast<std::size_t>(trial.index)];
        edge.to = trial.to;
        edge.boosts = boosts;
        edge.spares.clear();
    }

    // Checks a move's programs in turn until one holds at every frame rate
    // and start; whether that changed the move (it fails, or fires more
    // boosts than flown once).
    bool check(Arc& arc) {
        Edge& edge = arc.edge;
        int const was = edge.boosts;
        for (Trial const& trial : trials_of(edge)) {
            MoveAtlas::Trial& known = atlas.trial(arc.node, trial.index);
            if (known.check == MoveAtlas::Trial::Check::Unknown) {
                int most = known.boosts;
                bool const holding =
                    holds(planet, scratch, floors, family[static_cast<std::size_t>(trial.index)],
                          column_of(arc.node), row_of(arc.node), trial.to,
                          std::numeric_limits<int>::max(), most);
                known.check =
                    holding ? MoveAtlas::Trial::Check::Holds : MoveAtlas::Trial::Check::Fails;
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

    // Whether a chain of moves that hold leads from the start to a floor
    // holding a crystal within the power, over the moves found so far.
    bool holds_somewhere() {
        for (;;) {
            std::vector<int> const chain = cheapest_chain();
            if (chain.empty()) return false;
            bool changed = false;
            for (int const a : chain) {
                if (arcs[a].edge.checked) continue;
                if (check(arcs[a])) {
                    changed = true;
                    break;
                }
            }
            if (!changed) return true;
        }
    }

    // The moves of a chain from the start to the nearest floor holding a
    // crystal by boosts, then by moves not yet checked, within the power;
    // empty when none.
    std::vector<int> cheapest_chain() const {
        std::unordered_map<int, Cost> best = {{start, {0, 0}}};
        std::unordered_map<int, int> via;
        using Entry = std::pair<Cost, int>;  // cost, floor
        std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
        open.push({{0, 0}, start});
        while (!open.empty()) {
            auto const [cost, floor] = open.top();
            open.pop();
            if (best[floor] != cost) continue;
            if (crystal_floors.count(floor) > 0) {
                std::vector<int> chain;
                for (int f = floor; f != start; f = arcs[via[f]].from) chain.push_back(via[f]);
                std::reverse(chain.begin(), chain.end());
                return chain;
            }
            auto const leaving = out.find(floor);
            if (leaving == out.end()) continue;
            for (int const a : leaving->second) {
                Arc const& arc = arcs[a];
                if (arc.edge.failed) continue;
                Cost const next{cost.first + arc.edge.boosts,
                                cost.second + (arc.edge.checked ? 0 : 1)};
                if (next.first > power) continue;
                auto const known = best.find(arc.to);
                if (known != best.end() && known->second <= next) continue;
                best[arc.to] = next;
                via[arc.to] = a;
                open.push({next, arc.to});
            }
        }
        return {};
    }

    // Checks the first move of every floor's fewest-boost chain to a floor
    // holding a crystal, over the moves charted, until all those hold.
    void check_toward_crystals() {
        std::unordered_map<int, std::vector<int>> into;
        for (std::size_t a = 0; a < arcs.size(); ++a) {
            into[arcs[a].to].push_back(static_cast<int>(a));
        }
        for (bool changed = true; changed;) {
            changed = false;
            std::unordered_map<int, int> best;
            std::unordered_map<int, int> first;
            using Entry = std::pair<int, int>;  // boosts, floor
            std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
            for (int const floor : crystal_floors) {
                best[floor] = 0;
                open.push({0, floor});
            }
            std::vector<int> order;
            while (!open.empty()) {
                auto const [boosts, floor] = open.top();
                open.pop();
                if (best[floor] != boosts) continue;
                auto const arriving = into.find(floor);
                if (arriving == into.end()) continue;
                for (int const a : arriving->second) {
                    Arc const& arc = arcs[a];
                    if (arc.edge.failed) continue;
                    int const b = boosts + arc.edge.boosts;
                    if (b > power) continue;
                    auto const known = best.find(arc.from);
                    if (known != best.end() && known->second <= b) continue;
                    best[arc.from] = b;
                    if (first.count(arc.from) == 0) order.push_back(arc.from);
                    first[arc.from] = a;
                    open.push({b, arc.from});
                }
            }
            for (int const floor : order) {
                if (stopped()) return;
                Arc& arc = arcs[first[floor]];
                if (!arc.edge.checked && check(arc)) changed = true;
            }
        }
    }

    Planet const& planet;
    MoveAtlas& atlas;
    Floors floors;
    int power;
    std::atomic<bool> const* stop;
    std::vector<MoveProgram> family;
    Rows rows;
    Player scratch;
    std::vector<int> crystals;
    std::unordered_set<int> crystal_floors;
    int start = kNone;
    std::unordered_map<int, int> fewest;
    std::priority_queue<Waiting> queue;
    std::unordered_set<int> expanded;
    std::vector<Arc> arcs;
    std::unordered_map<int, std::vector<int>> out;
};

}  // namespace

SimulatedRoute::Place SimulatedRoute::floor_of(Planet const& planet, Place place) {
    int left = place.column;
    for (int n = 1; n < kColumns && standing(planet, left - 1, place.row); ++n) --left;
    return Place{wrap(left), place.row};
}

std::vector<std::vector<unsigned int>> const& SimulatedRoute::frame_patterns() {
    // Never destroyed: a route worked out beside the frames may still be
    // reading it while the program exits.
    static auto const* const patterns = new std::vector<std::vector<unsigned int>>([] {
        // 30 Hz first (a move is found flying once there), then by the
        // frames each takes.
        std::vector<std::vector<unsigned int>> all = {{33}, {16}, {17}, {16, 17}, {17, 16}};
        // 60 Hz with its 16 and 17 ms frames mixed unevenly, from a fixed
        // sequence of bits (a 16-bit linear feedback shift register).
        std::vector<unsigned int> mixed;
        unsigned int bits = 0xACE1u;
        for (int i = 0; i < 97; ++i) {
            unsigned int const bit = (bits ^ (bits >> 2) ^ (bits >> 3) ^ (bits >> 5)) & 1u;
            bits = (bits >> 1) | (bit << 15);
            mixed.push_back(16 + (bits & 1u));
        }
        all.push_back(mixed);
        all.push_back({7});
        all.push_back({6, 7});
        all.push_back({7, 6});
        all.push_back({4});
        return all;
    }());
    return *patterns;
}

std::vector<MoveProgram> SimulatedRoute::programs(double gravity, int max_boosts) {
    // The time a full jump rises: the jump speed over gravity.
    int const apex = static_cast<int>(std::ceil(-Player::kJumpVelocity / gravity));
    constexpr int kFull = MoveProgram::kLongest;
    struct Steer {
        int before, after;  // times the way the move heads
        double turn;        // in rise times
    };
    // Standing jumps steered late climb onto ledges; early, they reach over
    // gaps; steered back or let go, they land short.
    constexpr Steer kStanding[] = {{1, 1, 0},    {0, 1, 0.4}, {0, 1, 0.6}, {0, 1, 0.8},
                                   {0, 1, 1.0},  {1, 0, 0.2}, {1, 0, 0.4}, {1, 0, 0.7},
                                   {1, -1, 0.3}, {1, -1, 0.6}};
    constexpr Steer kRunning[] = {{1, 1, 0}, {1, 0, 0.4}, {1, 0, 0.7}, {1, -1, 0.6}};
    // Top speed from standing takes kTopSpeed / (ground acceleration less
    // friction, 0.0005 px/ms^2) = 280 ms and 19.6 px; from then on 114 ms
    // more run-up carry the take-off one column on, which the same move from
    // the next column does too. So the run-ups are 0 to 280 ms, and past it
    // steps of 30 ms (4.2 px) within the next column.
    constexpr int kRuns[] = {70, 140, 210, 280, 310, 340, 370};
    std::vector<MoveProgram> all;
    for (int const d : {-1, 1}) {
        MoveProgram creep;
        creep.direction = d;
        creep.creep = true;
        all.push_back(creep);
        for (int const run : {150, 180, 210, 300}) {
            MoveProgram walk_off;
            walk_off.direction = d;
            walk_off.run = run;
            all.push_back(walk_off);
        }
        auto const add = [&](int run, int hold, Steer const& steer) {
            MoveProgram jump;
            jump.direction = d;
            jump.run = run;
            jump.jump = true;
            jump.hold = hold;
            jump.before = steer.before * d;
            jump.after = steer.after * d;
            jump.turn = static_cast<int>(steer.turn * apex);
            all.push_back(jump);
        };
        for (Steer const& steer : kStanding) add(0, kFull, steer);
        // Short hops, the button let go early.
        for (int const hold : {100, 200}) add(0, hold, kStanding[0]);
        for (int const run : kRuns) {
            for (Steer const& steer : kRunning) add(run, kFull, steer);
        }
    }
    // Each boost at the top of the rise before it.
    auto const boost = [&](int n, int d, int run, int before, int turn) {
        MoveProgram program;
        program.direction = d;
        program.run = run;
        program.jump = true;
        program.presses = n;
        program.gap = apex;
        program.hold = kFull;
        program.before = before;
        program.after = d;
        program.turn = turn;
        all.push_back(program);
    };
    for (int n = 1; n <= max_boosts; ++n) {
        for (int const d : {-1, 1}) {
            // Steered all the way, or straight up and steered once the last
            // has fired; from running jumps.
            boost(n, d, 0, d, 0);
            boost(n, d, 0, 0, n * apex);
            boost(n, d, 150, d, 0);
            boost(n, d, 300, d, 0);
        }
    }
    return all;
}

SimulatedRoute::SimulatedRoute(Planet const& planet)
    : SimulatedRoute(planet, Reachability::landing_place(planet, PlayerCommands::kLandingX,
                                                         PlayerCommands::kLandingY)) {}

SimulatedRoute::SimulatedRoute(Planet const& planet, Place start)
    : SimulatedRoute(planet, start, Limits{}) {}

SimulatedRoute::SimulatedRoute(Planet const& planet, Place start, int max_boosts)
    : SimulatedRoute(planet, start, Limits{max_boosts}) {}

SimulatedRoute::SimulatedRoute(Planet const& planet, Place start, int max_boosts, int max_places)
    : SimulatedRoute(planet, start, Limits{max_boosts, max_places}) {}

SimulatedRoute::SimulatedRoute(Planet const& planet, Place start, int max_boosts, int max_places,
                               std::atomic<bool> const* stop)
    : SimulatedRoute(planet, start, Limits{max_boosts, max_places, kEveryPlace, stop}) {}

SimulatedRoute::SimulatedRoute(Planet const& planet, Place start, Limits const& limits)
    : start_(start), limits_(limits) {
    limits_.max_boosts = std::max(limits_.max_boosts, 0);
    solve(planet);
}

bool SimulatedRoute::reaches_a_crystal(Planet const& planet, Place place, int power) {
    MoveAtlas atlas;
    return reaches_a_crystal(planet, place, power, atlas);
}

bool SimulatedRoute::reaches_a_crystal(Planet const& planet, Place place, int power,
                                       MoveAtlas& atlas) {
    if (!standing(planet, place.column, place.row) || !(planet.gravity() > 0)) return false;
    return CrystalSearch(planet, std::max(power, 0), atlas).from(place.column, place.row);
}

void SimulatedRoute::chart(Planet const& planet, Place place, int power, MoveAtlas& atlas,
                           std::atomic<bool> const* stop) {
    if (!standing(planet, place.column, place.row) || !(planet.gravity() > 0)) return;
    CrystalSearch(planet, std::max(power, 0), atlas, stop).chart(place.column, place.row);
}

int SimulatedRoute::count() const { return static_cast<int>(crystals_.size()); }

int SimulatedRoute::boosts() const { return boosts_; }

SimulatedRoute::Place SimulatedRoute::start() const { return start_; }

std::vector<SimulatedRoute::Step> const& SimulatedRoute::steps() const { return steps_; }

std::vector<SimulatedRoute::Place> const& SimulatedRoute::crystals() const { return crystals_; }

void SimulatedRoute::solve(Planet const& planet) {
    steps_.clear();
    crystals_.clear();
    boosts_ = 0;
    if (!standing(planet, start_.column, start_.row) || !(planet.gravity() > 0)) return;
    start_.column = wrap(start_.column);

    Graph graph;
    MoveAtlas floor_names;
    Floors floors(planet, floor_names);
    Player scratch;
    std::vector<MoveProgram> family = programs(planet.gravity(), limits_.max_boosts);
    Explorer explorer(planet, floors, graph, node_of(start_.column, start_.row), limits_.max_boosts,
                      limits_.stop, std::move(family));
    // With no count to reach, everything is explored before the one plan;
    // else the places nearest the start first, twice as many each round,
    // until the route collects enough.
    bool const rounds = limits_.enough < kEveryPlace;
    int total = rounds ? kFirstRound : limits_.max_places;
    for (;;) {
        Explorer::Result const result = explorer.expand(std::min(total, limits_.max_places));
        Planned planned;
        if (result == Explorer::Result::Stopped ||
            !plan(planet, floors, scratch, graph, explorer.programs(),
                  graph.place_of[node_of(start_.column, start_.row)], limits_.max_boosts,
                  limits_.stop, planned)) {
            return;
        }
        steps_ = std::move(planned.steps);
        crystals_ = std::move(planned.crystals);
        boosts_ = planned.boosts;
        if (result == Explorer::Result::Done || total >= limits_.max_places ||
            count() >= limits_.enough) {
            return;
        }
        total = total > limits_.max_places / 2 ? limits_.max_places : 2 * total;
    }
}
