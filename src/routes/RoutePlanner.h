#pragma once

#include <cstdint>
#include <utility>
#include <vector>

// The best route through standing places joined by moves: the one chain of
// moves from the start that collects the most distinct crystals firing at
// most a number of jetpack boosts in all. The route models list the places
// and moves; this works out the route the same way for each.
class RoutePlanner {
public:
    // A move to place `to` that fires `boosts` boosts; moves firing none are free.
    struct Arc {
        int to = -1;
        int boosts = 0;
    };
    // One move of the route: the arc it takes (an index into the arcs) and
    // the crystals first collected where it ends.
    struct Leg {
        int arc = -1;
        int crystals = 0;
    };

    // The arcs leaving place p are arcs[first[p]] .. arcs[first[p + 1] - 1];
    // `crystals_at[p]` counts the crystals at place p.
    RoutePlanner(std::vector<int> const& first, std::vector<Arc> const& arcs,
                 std::vector<std::uint8_t> const& crystals_at, int start, int max_boosts);

    // The route in order; the crystals at the start are collected first.
    // Moves after the last crystal are left off.
    std::vector<Leg> const& legs() const;
    // The places whose crystals the route collects, in order.
    std::vector<int> const& collected() const;
    // The place an arc leaves.
    int source(int arc) const;

private:
    struct State {
        int best = -1;
        int parent = -1;
        int edge = -1;
    };

    void group();
    // `once`: a component the route has been to before adds nothing.
    void best_per_layer(bool once);
    void choose();
    void walk();

    std::vector<int> const& first;
    std::vector<Arc> const& arcs;
    std::vector<std::uint8_t> const& crystals_at;
    int start;
    int layers;
    int count;
    std::vector<int> sources;
    // Places joined both ways by free moves, numbered sinks first.
    std::vector<int> component;
    int components = 0;
    std::vector<int> worth;
    std::vector<int> first_member;
    std::vector<int> members;
    // A move from one component to another: the component it leads to.
    struct Out {
        int to = -1;
        int boosts = 0;
        int arc = -1;
    };
    std::vector<int> first_out;
    std::vector<Out> outs;
    std::vector<State> states;
    std::vector<int> chosen;
    int chosen_value = -1;
    std::vector<Leg> legs_;
    std::vector<int> collected_;
};
