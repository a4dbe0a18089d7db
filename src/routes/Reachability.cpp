/*
 * Finds a crystal route by turning the planet into a graph and handing it to a planner with a
 * boost limit. Standing places become numbered vertices, the moves between them become arcs
 * costing boosts, and each vertex carries its crystal count. Only places reachable from the start
 * get arcs. The planner answers in arc and place numbers, which are turned back into grid steps
 * and crystal tiles. Everything is solved during construction, and the accessors just read the
 * stored results.
 */
#include "routes/Reachability.h"

#include "actors/Player.h"
#include "actors/PlayerCommands.h"
#include "routes/AnalyticMoves.h"
#include "routes/RoutePlanner.h"
#include "world/Item.h"
#include "world/Planet.h"
#include "world/TileGrid.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <numeric>

namespace {

constexpr int kRows = Planet::kRows;
constexpr int kTile = Planet::kTileSize;
constexpr int kNodes = TileGrid::kNodes;
constexpr int kNone = -1;

// `to` is a place number, an index into Places::nodes, and not a grid node.
struct Edge {
    int to = kNone;
    Reachability::Move move = Reachability::Move::Walk;
    int boosts = 0;
};

// The standing places, numbered row by row.
struct Places {
    std::vector<int> nodes;
    // The inverse of `nodes`: place_of[nodes[p]] is p, and a grid node where nobody can stand
    // holds kNone.
    std::vector<int> place_of = std::vector<int>(kNodes, kNone);

    explicit Places(AnalyticMoves const& moves) {
        for (int id = 0; id < kNodes; ++id) {
            if (!moves.standing(TileGrid::column(id), TileGrid::row(id))) continue;
            place_of[id] = static_cast<int>(nodes.size());
            nodes.push_back(id);
        }
    }

    // Gives kNone where nobody can stand, so a caller using the result as an index must know the
    // place is a standing one.
    int operator()(int column, int row) const { return place_of[TileGrid::node(column, row)]; }
};

// The crystals at each standing place: those whose box holds the feet of a
// player standing in the middle of the place.
std::vector<std::uint8_t> crystals_at(Planet const& planet, AnalyticMoves const& moves,
                                      Places const& place) {
    std::vector<std::uint8_t> crystals(place.nodes.size(), 0);
    for (Item const& item : planet.items) {
        if (item.type != Item::Type::Crystal) continue;
        int const column = static_cast<int>(std::floor(item.x / kTile));
        double const row = item.y / kTile;
        int const feet = static_cast<int>(row);
        // The standing test also guards the lookup below, which would otherwise index `crystals`
        // with kNone.
        if (feet != row || !moves.standing(column, feet) ||
            !item.rect().contains(kTile * column + kTile * 0.5, kTile * feet)) {
            continue;
        }
        std::uint8_t& here = crystals[place(column, feet)];
        // The sum is made as an int and capped, since a byte going past 255 would wrap to 0 and
        // make a full place look empty.
        here = static_cast<std::uint8_t>(std::min(here + 1, 255));
    }
    return crystals;
}

// The moves out of every standing place the start reaches, listed place by
// place: the moves out of place p are edges[first_edge[p]] ..
// edges[first_edge[p + 1] - 1]; none out of a place it does not reach.
void list_moves(AnalyticMoves const& moves, Places const& place, int start,
                std::vector<int>& first_edge, std::vector<Edge>& edges) {
    std::vector<int> const& places = place.nodes;
    int const count = static_cast<int>(places.size());
    // The extra last entry closes the range of the last place, so first_edge[p + 1] is valid for
    // every p.
    first_edge.assign(count + 1, 0);
    edges.clear();
    // The places the start reaches, in the order found, with their moves.
    std::vector<Edge> raw;
    std::vector<int> begin(count, 0);
    std::vector<int> end(count, 0);
    std::vector<char> seen(count, 0);
    std::vector<int> queue(1, start);
    seen[start] = 1;
    std::vector<AnalyticMoves::Step> out;
    // A breadth-first search. The queue grows inside the loop, so it is walked by index: push_back
    // may move its storage and would invalidate iterators.
    for (std::size_t head = 0; head < queue.size(); ++head) {
        int const p = queue[head];
        begin[p] = static_cast<int>(raw.size());
        out.clear();
        moves.from(TileGrid::column(places[p]), TileGrid::row(places[p]), out);
        for (AnalyticMoves::Step const& step : out) {
            raw.push_back(Edge{place(step.column, step.row), step.move, step.boosts});
        }
        end[p] = static_cast<int>(raw.size());
        // Every move must end at a standing place, as its number indexes `seen` directly.
        for (int e = begin[p]; e < end[p]; ++e) {
            int const to = raw[e].to;
            if (!seen[to]) {
                seen[to] = 1;
                queue.push_back(to);
            }
        }
    }
    // `raw` is in the order of discovery, so the moves are copied again in place order. Say place
    // 2 of three is the start with 3 moves and leads to place 0 with 1: first_edge becomes 0, 1,
    // 1, 4. Place 1, never reached, has begin and end both 0 and so gets an empty range.
    for (int p = 0; p < count; ++p) {
        first_edge[p] = static_cast<int>(edges.size());
        edges.insert(edges.end(), raw.begin() + begin[p], raw.begin() + end[p]);
    }
    first_edge[count] = static_cast<int>(edges.size());
}

}  // namespace

Reachability::Reachability(Planet const& planet)
    : Reachability(planet,
                   landing_place(planet, PlayerCommands::kLandingX, PlayerCommands::kLandingY)) {}

Reachability::Reachability(Planet const& planet, Place start)
    : Reachability(planet, start, kMaxBoosts) {}

// A negative boost limit is taken as 0, which still leaves the moves that cost nothing.
Reachability::Reachability(Planet const& planet, Place start, int max_boosts)
    : start_(start), max_boosts_(std::max(max_boosts, 0)) {
    solve(planet);
}

int Reachability::count() const { return static_cast<int>(crystals_.size()); }

int Reachability::boosts() const { return boosts_; }

Reachability::Place Reachability::start() const { return start_; }

std::vector<Reachability::Step> const& Reachability::steps() const { return steps_; }

std::vector<Reachability::Place> const& Reachability::crystals() const { return crystals_; }

Reachability::Place Reachability::landing_place(Planet const& planet, double x, double y) {
    // The player's vertical box spans x - 4 .. x + 4; it lands on the first
    // solid tile under either of the columns it covers.
    int const left = static_cast<int>(std::floor((x - 4) / kTile));
    // At x = 98 the feet cover columns 5 and 6 (94 / 16 and 102 / 16, rounded down); at x = 100
    // both ends fall in column 6. Rounding down rather than towards zero puts a foot left of the
    // seam in column -1, which is wrapped on return.
    int const right = static_cast<int>(std::floor((x + 4) / kTile));
    for (int row = std::max(0, static_cast<int>(std::floor(y / kTile))); row < kRows; ++row) {
        for (int column = left; column <= right; ++column) {
            if (Planet::solid(planet.get_tile(column, row).value)) {
                return Place{TileGrid::wrap(column), row};
            }
        }
    }
    return Place{TileGrid::wrap(left), kRows};
}

void Reachability::solve(Planet const& planet) {
    steps_.clear();
    crystals_.clear();
    boosts_ = 0;
    AnalyticMoves const moves(planet);
    // A start nobody can stand on leaves an empty route and a count of 0. The negated comparison
    // also turns away a gravity that is not a number.
    if (!moves.standing(start_.column, start_.row) || !(planet.gravity() > 0)) return;
    // Wrapped before any lookup, so that start() and the first step name the same column.
    start_.column = TileGrid::wrap(start_.column);
    Places const place(moves);
    std::vector<std::uint8_t> const crystals = crystals_at(planet, moves, place);
    std::vector<int> first_edge;
    std::vector<Edge> edges;
    list_moves(moves, place, place(start_.column, start_.row), first_edge, edges);

    // Arcs keep the order of `edges`, so a leg's arc number finds its move and boosts there as
    // well.
    std::vector<RoutePlanner::Arc> arcs(edges.size());
    for (std::size_t e = 0; e < edges.size(); ++e) arcs[e] = {edges[e].to, edges[e].boosts};
    RoutePlanner const planner(first_edge, arcs, crystals, place(start_.column, start_.row),
                               max_boosts_);
    auto const place_at = [&](int id) {
        return Place{TileGrid::column(place.nodes[id]), TileGrid::row(place.nodes[id])};
    };
    for (RoutePlanner::Leg const& leg : planner.legs()) {
        Step step;
        step.move = edges[leg.arc].move;
        // An edge stores only where it leads; where it comes from is implied by its position in
        // the list, so the planner is asked.
        step.from = place_at(planner.source(leg.arc));
        step.to = place_at(edges[leg.arc].to);
        step.boosts = edges[leg.arc].boosts;
        step.crystals = leg.crystals;
        boosts_ += step.boosts;
        steps_.push_back(step);
    }
    for (int id : planner.collected()) {
        // One entry for each crystal, so a place with two is listed twice and count() can be the
        // size of the list. The crystal's tile is the open one above the floor: row 19 for a floor
        // at row 20.
        for (int i = 0; i < crystals[id]; ++i) {
            crystals_.push_back(Place{place_at(id).column, place_at(id).row - 1});
        }
    }
}
