#include "actors/SimulatedRoute.h"

#include "actors/Item.h"
#include "actors/Player.h"
#include "actors/PlayerCommands.h"
#include "actors/RoutePlanner.h"
#include "world/Planet.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <unordered_map>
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
    explicit Floors(Planet const& planet) : planet(planet) {}

    int of(int column, int row) {
        int& known = name[node_of(column, row)];
        if (known == kNone) {
            SimulatedRoute::Place const floor = SimulatedRoute::floor_of(planet, {column, row});
            known = node_of(floor.column, floor.row);
        }
        return known;
    }

private:
    Planet const& planet;
    std::vector<int> name = std::vector<int>(kNodes, kNone);
};

// The floors each floor leads to by the moves found so far, with the boosts
// each move fires.
using Links = std::unordered_map<int, std::vector<std::pair<int, int>>>;

struct Edge {
    int to = kNone;
    SimulatedRoute::Move move = SimulatedRoute::Move::Walk;
    int boosts = 0;
    MoveProgram program;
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

// Tries a program from standing place (column, row); on success `edge` holds
// where it ends on every frame pattern and start within the tolerance, and
// the most boosts it fires on any of them.
bool try_move(Planet const& planet, Player& scratch, Floors& floors, MoveProgram const& program,
              int column, int row, int budget, Edge& edge, Links& links) {
    auto const& patterns = SimulatedRoute::frame_patterns();
    double const middle = kTile * column + kTile * 0.5;
    double const feet = kTile * row;
    MoveProgram::Outcome const first = program.fly(planet, scratch, middle, feet, patterns[0]);
    if (!first.stands || first.boosts > budget) return false;
    int const to = node_of(first.column, first.row);
    int const floor = floors.of(first.column, first.row);
    if (floor == floors.of(column, row)) return false;
    // A move found already from this floor onto that one, firing no more
    // boosts, makes this one redundant: the route walks to where it starts.
    std::vector<std::pair<int, int>>& from_here = links[floors.of(column, row)];
    for (auto const& [to_floor, boosts] : from_here) {
        if (to_floor == floor && boosts <= first.boosts) return false;
    }
    int boosts = first.boosts;
    // The middle first, then outwards to both ends of the tolerance.
    std::vector<double> starts = {0.0};
    for (double dx = SimulatedRoute::kStartSpacing; dx <= SimulatedRoute::kTolerance;
         dx += SimulatedRoute::kStartSpacing) {
        starts.push_back(-dx);
        starts.push_back(dx);
    }
    for (double const dx : starts) {
        for (std::size_t k = 0; k < patterns.size(); ++k) {
            if (k == 0 && dx == 0) continue;
            MoveProgram::Outcome const other =
                program.fly(planet, scratch, middle + dx, feet, patterns[k]);
            if (!other.stands || floors.of(other.column, other.row) != floor) return false;
            boosts = std::max(boosts, other.boosts);
            if (boosts > budget) return false;
        }
    }
    from_here.emplace_back(floor, boosts);
    edge.to = to;
    edge.boosts = boosts;
    edge.move = kind_of(program, boosts);
    edge.program = program;
    return true;
}

// Explores the standing places from the start, fewest boosts first, with
// every move from each that keeps the route within `max_boosts`.
// Returns false when stopped.
bool explore(Planet const& planet, int start, int max_boosts, int max_places,
             std::atomic<bool> const* stop, Graph& graph) {
    std::vector<MoveProgram> const family = SimulatedRoute::programs(planet.gravity(), max_boosts);
    Player scratch;
    // Rows a full jump rises, and two for the body.
    double const rise = Player::kJumpVelocity * Player::kJumpVelocity / (2 * planet.gravity());
    int const reach_rows = static_cast<int>(std::ceil(rise / kTile)) + 2;
    int const boost_rows = static_cast<int>(std::ceil((max_boosts + 1) * rise / kTile)) + 2;
    std::vector<int> fewest;
    std::vector<std::vector<int>> buckets(max_boosts + 1);
    auto const reach = [&](int node, int boosts) {
        int const id = graph.place(node);
        if (id >= static_cast<int>(fewest.size())) fewest.resize(id + 1, max_boosts + 1);
        if (boosts < fewest[id]) {
            fewest[id] = boosts;
            buckets[boosts].push_back(id);
        }
    };
    reach(start, 0);
    std::vector<char> expanded;
    std::vector<Edge> found;
    Floors floors(planet);
    Links links;
    for (int b = 0; b <= max_boosts; ++b) {
        for (std::size_t i = 0; i < buckets[b].size(); ++i) {
            int const id = buckets[b][i];
            if (id < static_cast<int>(expanded.size()) && expanded[id]) continue;
            if (fewest[id] != b) continue;
            if (id >= static_cast<int>(expanded.size())) expanded.resize(id + 1, 0);
            expanded[id] = 1;
            if (--max_places < 0) return true;
            if (stop != nullptr && stop->load(std::memory_order_relaxed)) return false;
            int const column = column_of(graph.nodes[id]);
            int const row = row_of(graph.nodes[id]);
            bool const ahead[2] = {eventful(planet, column, row, -1, 4, reach_rows),
                                   eventful(planet, column, row, 1, 4, reach_rows)};
            bool const above[2] = {eventful(planet, column, row, -1, 8, boost_rows),
                                   eventful(planet, column, row, 1, 8, boost_rows)};
            std::vector<Edge> moves;
            for (int const step : {-1, 1}) {
                if (standing(planet, column + step, row)) {
                    moves.push_back(Edge{node_of(column + step, row), SimulatedRoute::Move::Walk, 0,
                                         MoveProgram{}});
                }
            }
            found.clear();
            for (MoveProgram const& program : family) {
                if (program.presses > max_boosts - b) continue;
                int const side = program.direction > 0 ? 1 : 0;
                if (!(program.presses > 0 ? above[side] : ahead[side])) continue;
                // A creep only ends where the floor does.
                if (program.creep && standing(planet, column + program.direction, row)) continue;
                Edge edge;
                if (try_move(planet, scratch, floors, program, column, row, max_boosts - b, edge,
                             links)) {
                    found.push_back(edge);
                }
            }
            for (Edge& edge : found) moves.push_back(std::move(edge));
            for (Edge& edge : moves) {
                reach(edge.to, b + edge.boosts);
                edge.to = graph.place_of[edge.to];
            }
            graph.out[id] = std::move(moves);
        }
    }
    return true;
}

}  // namespace

SimulatedRoute::Place SimulatedRoute::floor_of(Planet const& planet, Place place) {
    int left = place.column;
    for (int n = 1; n < kColumns && standing(planet, left - 1, place.row); ++n) --left;
    return Place{wrap(left), place.row};
}

std::vector<std::vector<unsigned int>> const& SimulatedRoute::frame_patterns() {
    static std::vector<std::vector<unsigned int>> const patterns = [] {
        std::vector<std::vector<unsigned int>> all = {{16},   {33},   {4},      {17},
                                                      {6, 7}, {7, 6}, {16, 17}, {17, 16}};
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
        return all;
    }();
    return patterns;
}

std::vector<MoveProgram> SimulatedRoute::programs(double gravity, int max_boosts) {
    // The time a full jump rises: the jump speed over gravity.
    int const apex = static_cast<int>(std::ceil(-Player::kJumpVelocity / gravity));
    // Top speed from standing takes kTopSpeed / (ground acceleration less
    // friction, 0.0005 px/ms^2) = 280 ms.
    constexpr int kFull = MoveProgram::kLongest;
    struct Steer {
        int before, after;  // times the way the move heads
        double turn;        // in rise times
    };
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
        // Standing jumps steered late climb onto ledges; early, they reach over gaps.
        Steer const standing[] = {{1, 1, 0},    {0, 1, 0.4}, {0, 1, 0.8},
                                  {1, -1, 0.6}, {1, 0, 0.4}, {1, 0, 0.2}};
        // Running jumps (top speed after 280 ms) go farther.
        Steer const running[] = {{1, 1, 0}, {1, -1, 0.6}, {1, 0, 0.4}};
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
        for (Steer const& steer : standing) add(0, kFull, steer);
        add(0, 100, standing[0]);
        for (int const run : {140, 300}) {
            for (Steer const& steer : running) add(run, kFull, steer);
        }
    }
    for (int n = 1; n <= max_boosts; ++n) {
        for (int const d : {-1, 1}) {
            for (int const late : {-1, 0}) {
                MoveProgram boost;
                boost.direction = d;
                boost.jump = true;
                boost.presses = n;
                boost.gap = apex;
                boost.hold = kFull;
                boost.before = late < 0 ? d : 0;
                boost.after = d;
                boost.turn = late < 0 ? 0 : n * apex;
                all.push_back(boost);
            }
        }
    }
    return all;
}

SimulatedRoute::SimulatedRoute(Planet const& planet)
    : SimulatedRoute(planet, Reachability::landing_place(planet, PlayerCommands::kLandingX,
                                                         PlayerCommands::kLandingY)) {}

SimulatedRoute::SimulatedRoute(Planet const& planet, Place start)
    : SimulatedRoute(planet, start, kMaxBoosts) {}

SimulatedRoute::SimulatedRoute(Planet const& planet, Place start, int max_boosts)
    : SimulatedRoute(planet, start, max_boosts, kEveryPlace) {}

SimulatedRoute::SimulatedRoute(Planet const& planet, Place start, int max_boosts, int max_places)
    : SimulatedRoute(planet, start, max_boosts, max_places, nullptr) {}

SimulatedRoute::SimulatedRoute(Planet const& planet, Place start, int max_boosts, int max_places,
                               std::atomic<bool> const* stop)
    : start_(start), max_boosts_(std::max(max_boosts, 0)), max_places_(max_places), stop_(stop) {
    solve(planet);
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
    if (!explore(planet, node_of(start_.column, start_.row), max_boosts_, max_places_, stop_,
                 graph)) {
        return;
    }

    int const count = static_cast<int>(graph.nodes.size());
    std::vector<int> const& places = graph.nodes;
    auto const place = [&](int column, int row) { return graph.place_of[node_of(column, row)]; };
    std::vector<int> first_edge(count + 1, 0);
    std::vector<Edge> edges;
    for (int p = 0; p < count; ++p) {
        first_edge[p] = static_cast<int>(edges.size());
        for (Edge& edge : graph.out[p]) edges.push_back(std::move(edge));
    }
    first_edge[count] = static_cast<int>(edges.size());

    // The crystals at each standing place: those whose box holds the feet of
    // a player standing anywhere within the tolerance of its middle.
    std::vector<std::uint8_t> crystals_at(count, 0);
    for (Item const& item : planet.items) {
        if (item.type != Item::Type::Crystal) continue;
        int const column = static_cast<int>(std::floor(item.x / kTile));
        double const row = item.y / kTile;
        int const feet = static_cast<int>(row);
        if (feet != row || feet < 0 || feet >= kRows) continue;
        int const id = place(column, feet);
        double const middle = kTile * column + kTile * 0.5;
        if (id == kNone || !item.rect().contains(middle - kTolerance, kTile * feet) ||
            !item.rect().contains(middle + kTolerance, kTile * feet)) {
            continue;
        }
        crystals_at[id] = static_cast<std::uint8_t>(std::min(crystals_at[id] + 1, 255));
    }

    std::vector<RoutePlanner::Arc> arcs(edges.size());
    for (std::size_t e = 0; e < edges.size(); ++e) arcs[e] = {edges[e].to, edges[e].boosts};
    RoutePlanner const planner(first_edge, arcs, crystals_at, place(start_.column, start_.row),
                               max_boosts_);
    auto const place_at = [&](int id) { return Place{column_of(places[id]), row_of(places[id])}; };
    for (RoutePlanner::Leg const& leg : planner.legs()) {
        Edge const& edge = edges[leg.arc];
        Step step;
        step.move = edge.move;
        step.from = place_at(planner.source(leg.arc));
        step.to = place_at(edge.to);
        step.boosts = edge.boosts;
        step.crystals = leg.crystals;
        step.program = edge.program;
        boosts_ += step.boosts;
        steps_.push_back(step);
    }
    for (int id : planner.collected()) {
        for (int i = 0; i < crystals_at[id]; ++i) {
            crystals_.push_back(Place{place_at(id).column, place_at(id).row - 1});
        }
    }
}
