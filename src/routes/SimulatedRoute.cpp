#include "routes/SimulatedRoute.h"

#include "actors/Player.h"
#include "routes/CrystalSearch.h"
#include "routes/FloorExtent.h"
#include "routes/MoveAtlas.h"
#include "routes/MoveFinder.h"
#include "routes/RouteCrew.h"
#include "routes/RoutePlanner.h"
#include "world/Planet.h"
#include "world/TileGrid.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace {

constexpr int kNone = MoveFinder::kNone;

using Edge = MoveFinder::Edge;
using Trial = MoveFinder::Trial;

// The standing places reachable from the start and the moves between them:
// places are numbered as they are found, `out[p]` lists the moves from p.
struct Graph {
    std::vector<int> nodes;
    std::vector<int> place_of = std::vector<int>(TileGrid::kNodes, kNone);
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

// Every finder of a route's workers (see RouteCrew), the asking thread's
// first: each keeps scratch and floor names of its own.
using Finders = std::vector<MoveFinder*>;

// Explores the standing places from the start, fewest boosts first, with
// every move from each that keeps the route within `max_boosts` when flown
// once; whether each holds at every frame rate is checked later, only for
// the moves a route takes. It goes on where it stopped each time asked.
// With helpers, the places due next are flown from together, and taken up
// one by one in the same order as alone: no place's moves depend on
// another's. Walks are free both ways, so every place of a floor is reached
// with as few boosts as any: once one is due, so are all the others, and
// they are flown from with it.
class Explorer {
public:
    enum class Result { More, Done, Stopped };

    Explorer(Planet const& planet, Finders const& finders, RouteCrew& crew, Graph& graph, int start,
             int max_boosts, std::atomic<bool> const* stop)
        : planet(planet),
          finders(finders),
          crew(crew),
          graph(graph),
          max_boosts(max_boosts),
          stop(stop),
          buckets(max_boosts + 1) {
        reach(start, 0);
    }

    // Expands places until `total` have been in all.
    Result expand(int total) {
        for (; layer <= max_boosts; ++layer, next = 0) {
            for (; next < buckets[layer].size(); ++next) {
                int const id = buckets[layer][next];
                if (!due(id)) continue;
                if (places >= total) return Result::More;
                if (stopped()) return Result::Stopped;
                auto known = flown.find(graph.nodes[id]);
                if (known == flown.end() || known->second.layer != layer) {
                    if (!fly_ahead(id, total)) return Result::Stopped;
                    known = flown.find(graph.nodes[id]);
                }
                take(id, known->second.moves);
                flown.erase(known);
            }
        }
        return Result::Done;
    }

private:
    bool stopped() const { return stop != nullptr && stop->load(std::memory_order_relaxed); }

    // Whether place `id`, in the bucket of this layer, is still to be expanded.
    bool due(int id) const {
        return !(id < static_cast<int>(expanded.size()) && expanded[id]) && fewest[id] == layer;
    }

    // Flies the moves from place `id` and, with helpers, from the places due
    // after it in its bucket and on its floor and theirs, up to `total`
    // places expanded in all; false when stopped meanwhile.
    bool fly_ahead(int id, int total) {
        batch.assign(1, graph.nodes[id]);
        queued.clear();
        queued.insert(batch[0]);
        std::size_t const room = static_cast<std::size_t>(total - places);
        if (crew.helpers() > 0) {
            auto const add = [&](int node) {
                auto const known_here = flown.find(node);
                if (batch.size() >= room ||
                    (known_here != flown.end() && known_here->second.layer == layer)) {
                    return;
                }
                int const known = graph.place_of[node];
                if (known != kNone && known < static_cast<int>(expanded.size()) &&
                    expanded[known]) {
                    return;
                }
                if (queued.insert(node).second) batch.push_back(node);
            };
            std::vector<int> const& bucket = buckets[layer];
            for (std::size_t i = next; i < bucket.size() && batch.size() < room; ++i) {
                if (!due(bucket[i])) continue;
                int const node = graph.nodes[bucket[i]];
                add(node);
                FloorExtent const floor =
                    FloorExtent::of(planet, {TileGrid::column(node), TileGrid::row(node)});
                for (int k = 0; k < floor.width && batch.size() < room; ++k) {
                    add(TileGrid::node(floor.left.column + k, floor.left.row));
                }
            }
        }
        found.resize(batch.size());
        crew.run(batch.size(), [&](std::size_t i, std::size_t worker) {
            if (stopped()) return;
            found[i] = finders[worker]->moves_from(
                TileGrid::column(batch[i]), TileGrid::row(batch[i]), max_boosts - layer, false);
        });
        if (stopped()) return false;
        for (std::size_t i = 0; i < batch.size(); ++i) {
            flown[batch[i]] = Flown{layer, std::move(found[i])};
        }
        return true;
    }

    void reach(int node, int boosts) {
        int const id = graph.place(node);
        if (id >= static_cast<int>(fewest.size())) fewest.resize(id + 1, max_boosts + 1);
        if (boosts < fewest[id]) {
            fewest[id] = boosts;
            buckets[boosts].push_back(id);
        }
    }

    void take(int id, std::vector<Edge>& moves) {
        if (id >= static_cast<int>(expanded.size())) expanded.resize(id + 1, 0);
        expanded[id] = 1;
        ++places;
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
    Finders const& finders;
    RouteCrew& crew;
    Graph& graph;
    int max_boosts;
    std::atomic<bool> const* stop;
    std::vector<int> fewest;
    std::vector<std::vector<int>> buckets;
    std::vector<char> expanded;
    int layer = 0;
    std::size_t next = 0;
    int places = 0;
    // Places flown from ahead of their turn, by node, with the layer whose
    // budget they were flown with.
    struct Flown {
        int layer = 0;
        std::vector<Edge> moves;
    };
    std::unordered_map<int, Flown> flown;
    std::unordered_set<int> queued;
    std::vector<int> batch;
    std::vector<std::vector<Edge>> found;
};

struct Planned {
    std::vector<SimulatedRoute::Step> steps;
    std::vector<SimulatedRoute::Place> crystals;
    int boosts = 0;
};

// The best route over the moves found so far from place `from`. It plans on
// every move found, then checks the moves the route takes at every frame
// rate and start; one that fails is dropped and the route planned again,
// until every move on it holds. False when stopped.
bool plan(Planet const& planet, Finders const& finders, RouteCrew& crew, Graph& graph, int from,
          int max_boosts, std::atomic<bool> const* stop, Planned& planned) {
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
    for (int const node : Place::crystal_nodes(planet)) {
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
    // A check's answer: the trial that held (kNone: none did) and the most
    // boosts it fires.
    struct Checked {
        int trial = kNone;
        int boosts = 0;
    };
    std::vector<std::size_t> unchecked;
    std::vector<Checked> answers;
    for (;;) {
        RoutePlanner const planner(first_edge, arcs, crystals_at, from, max_boosts);
        // The moves the route takes that are not checked yet, each once, in
        // the order it takes them. Checking one changes nothing another's
        // check reads, so the crew checks them together and the answers are
        // taken up in that order.
        unchecked.clear();
        for (RoutePlanner::Leg const& leg : planner.legs()) {
            std::size_t const e = static_cast<std::size_t>(leg.arc);
            if (edges[e]->checked) continue;
            edges[e]->checked = true;
            unchecked.push_back(e);
        }
        if (stop != nullptr && stop->load(std::memory_order_relaxed)) return false;
        answers.assign(unchecked.size(), Checked{});
        crew.run(unchecked.size(), [&](std::size_t i, std::size_t worker) {
            if (stop != nullptr && stop->load(std::memory_order_relaxed)) return;
            std::size_t const e = unchecked[i];
            Edge const& edge = *edges[e];
            int const node = places[sources[e]];
            MoveFinder& finder = *finders[worker];
            // The program found first, then the others found from here onto
            // the same floor.
            for (int t = 0; t <= static_cast<int>(edge.spares.size()); ++t) {
                Trial const trial = t == 0 ? Trial{edge.to, edge.index}
                                           : edge.spares[static_cast<std::size_t>(t - 1)];
                int boosts = edge.boosts;
                if (finder.holds(finder.programs()[static_cast<std::size_t>(trial.index)],
                                 TileGrid::column(node), TileGrid::row(node), places[trial.to],
                                 max_boosts, boosts)) {
                    answers[i] = Checked{t, boosts};
                    return;
                }
            }
        });
        if (stop != nullptr && stop->load(std::memory_order_relaxed)) return false;
        bool changed = false;
        for (std::size_t i = 0; i < unchecked.size(); ++i) {
            std::size_t const e = unchecked[i];
            Edge& edge = *edges[e];
            Checked const& answer = answers[i];
            bool const held = answer.trial != kNone;
            if (held) {
                Trial const trial = answer.trial == 0
                                        ? Trial{edge.to, edge.index}
                                        : edge.spares[static_cast<std::size_t>(answer.trial - 1)];
                // Another program may end elsewhere on that floor: the
                // route walks on from there, planned anew.
                if (trial.to != edge.to) changed = true;
                edge.program = finders[0]->programs()[static_cast<std::size_t>(trial.index)];
                edge.index = trial.index;
                edge.to = trial.to;
                arcs[e].to = edge.to;
            }
            edge.spares.clear();
            edge.spares.shrink_to_fit();
            if (!held) {
                edge.failed = true;
                arcs[e] = {sources[e], 0};
                changed = true;
            } else if (answer.boosts != edge.boosts) {
                edge.boosts = answer.boosts;
                edge.move = MoveFinder::kind_of(edge.program, answer.boosts);
                arcs[e].boosts = answer.boosts;
                changed = true;
            }
        }
        if (changed) continue;
        auto const place_at = [&](int id) {
            return SimulatedRoute::Place{TileGrid::column(places[id]), TileGrid::row(places[id])};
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

}  // namespace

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
        // Hops from a run-up taken off at points 2 px apart, from `first` up
        // to `last`, the button held `hold` ms.
        auto const hops = [&](int first, int last, int hold) {
            for (int take_off = first; take_off < last; take_off += 2) {
                MoveProgram hop;
                hop.direction = d;
                hop.take_off = take_off;
                hop.jump = true;
                hop.hold = hold;
                hop.before = d;
                hop.after = d;
                all.push_back(hop);
            }
        };
        // Over a block under a low ceiling, where the take-off must fall
        // within a few px: across one column, since the same points a column
        // farther on are those of the next place, with a longer run-up.
        hops(20, 20 + Planet::kTileSize, 40);
        // Let go at once from a short run-up: up a one-tile step under a
        // ceiling three tiles above it, where the feet must clear the step
        // within the 16 px the ceiling leaves. The button let go after 24 ms
        // (about 8 px up) cuts the speed to kJumpCut, which rises
        // kJumpCut^2 / 2g more: 9 px under the heaviest pull (0.0012 px/ms^2),
        // 24 px under a middling one. Up to where the hops above begin.
        hops(4, 20, 24);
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
                                       MoveAtlas& atlas, std::atomic<bool> const* stop) {
    if (!Place::standing(planet, place.column, place.row) || !(planet.gravity() > 0)) return false;
    return CrystalSearch(planet, std::max(power, 0), atlas, stop).from(place.column, place.row);
}

void SimulatedRoute::chart(Planet const& planet, Place place, int power, MoveAtlas& atlas,
                           std::atomic<bool> const* stop) {
    if (!Place::standing(planet, place.column, place.row) || !(planet.gravity() > 0)) return;
    CrystalSearch(planet, std::max(power, 0), atlas, stop).chart(place.column, place.row);
}

void SimulatedRoute::chart_planet(Planet const& planet, int power, MoveAtlas& atlas,
                                  std::atomic<bool> const* stop) {
    if (!(planet.gravity() > 0)) return;
    CrystalSearch(planet, std::max(power, 0), atlas, stop).chart_planet();
}

void SimulatedRoute::rechart(Planet const& planet, int power, MoveAtlas& atlas,
                             std::atomic<bool> const* stop) {
    if (!(planet.gravity() > 0)) return;
    CrystalSearch(planet, std::max(power, 0), atlas, stop).rechart();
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
    if (!Place::standing(planet, start_.column, start_.row) || !(planet.gravity() > 0)) return;
    start_.column = TileGrid::wrap(start_.column);

    Graph graph;
    // Each program is flown once from each place: the atlases keep only the
    // floors' names.
    RouteCrew crew(limits_.helpers);
    std::vector<std::unique_ptr<MoveAtlas>> atlases;
    std::vector<std::unique_ptr<MoveFinder>> workers;
    Finders finders;
    for (std::size_t worker = 0; worker <= crew.helpers(); ++worker) {
        atlases.push_back(std::make_unique<MoveAtlas>());
        workers.push_back(
            std::make_unique<MoveFinder>(planet, *atlases.back(), limits_.max_boosts));
        finders.push_back(workers.back().get());
    }
    Explorer explorer(planet, finders, crew, graph, TileGrid::node(start_.column, start_.row),
                      limits_.max_boosts, limits_.stop);
    // With no count to reach, everything is explored before the one plan;
    // else the places nearest the start first, twice as many each round,
    // until the route collects enough.
    bool const rounds = limits_.enough < kEveryPlace;
    int total = rounds ? kFirstRound : limits_.max_places;
    for (;;) {
        Explorer::Result const result = explorer.expand(std::min(total, limits_.max_places));
        Planned planned;
        if (result == Explorer::Result::Stopped ||
            !plan(planet, finders, crew, graph,
                  graph.place_of[TileGrid::node(start_.column, start_.row)], limits_.max_boosts,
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
