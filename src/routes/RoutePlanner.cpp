#include "routes/RoutePlanner.h"

#include <algorithm>
#include <numeric>

namespace {

constexpr int kNone = -1;

}  // namespace

RoutePlanner::RoutePlanner(std::vector<int> const& first, std::vector<Arc> const& arcs,
                           std::vector<std::uint8_t> const& crystals_at, int start, int max_boosts)
    : first(first),
      arcs(arcs),
      crystals_at(crystals_at),
      start(start),
      layers(std::max(max_boosts, 0) + 1),
      count(static_cast<int>(first.size()) - 1),
      sources(arcs.size()) {
    for (int id = 0; id < count; ++id) {
        for (int e = first[id]; e < first[id + 1]; ++e) sources[e] = id;
    }
    group();
    best_per_layer(false);
    choose();
    // Counting a component again when the route comes back to it can lead
    // the layers astray; the same again counting each once along the way,
    // kept only when it collects more.
    std::vector<State> const counted_twice = states;
    std::vector<int> const chosen_first = chosen;
    int const first_value = chosen_value;
    best_per_layer(true);
    choose();
    if (chosen_value <= first_value) {
        states = counted_twice;
        chosen = chosen_first;
        chosen_value = first_value;
    }
    walk();
}

std::vector<RoutePlanner::Leg> const& RoutePlanner::legs() const { return legs_; }

std::vector<int> const& RoutePlanner::collected() const { return collected_; }

int RoutePlanner::source(int arc) const { return sources[arc]; }

// Places joined both ways by free moves, by Tarjan's method without recursion.
// Components are numbered sinks first, so every free move between two
// components goes to a lower number.
void RoutePlanner::group() {
    component.assign(count, kNone);
    std::vector<int> order(count, kNone);
    std::vector<int> low(count, 0);
    std::vector<int> stack;
    std::vector<std::pair<int, int>> calls;
    int counter = 0;
    for (int root = 0; root < count; ++root) {
        if (order[root] != kNone) continue;
        calls.push_back({root, first[root]});
        order[root] = low[root] = counter++;
        stack.push_back(root);
        while (!calls.empty()) {
            auto& [id, e] = calls.back();
            if (e < first[id + 1]) {
                int const edge = e++;
                if (arcs[edge].boosts != 0) continue;
                int const next = arcs[edge].to;
                if (order[next] == kNone) {
                    order[next] = low[next] = counter++;
                    stack.push_back(next);
                    calls.push_back({next, first[next]});
                } else if (component[next] == kNone) {
                    low[id] = std::min(low[id], order[next]);
                }
                continue;
            }
            int const done = id;
            calls.pop_back();
            if (!calls.empty()) {
                low[calls.back().first] = std::min(low[calls.back().first], low[done]);
            }
            if (low[done] == order[done]) {
                int member = kNone;
                do {
                    member = stack.back();
                    stack.pop_back();
                    component[member] = components;
                } while (member != done);
                ++components;
            }
        }
    }

    worth.assign(components, 0);
    first_member.assign(components + 1, 0);
    for (int id = 0; id < count; ++id) {
        worth[component[id]] += crystals_at[id];
        ++first_member[component[id] + 1];
    }
    std::partial_sum(first_member.begin(), first_member.end(), first_member.begin());
    members.assign(count, 0);
    std::vector<int> fill(first_member.begin(), first_member.end() - 1);
    for (int id = 0; id < count; ++id) members[fill[component[id]]++] = id;

    // The moves out of each component, in the order of its members and
    // their arcs; the layers try nothing else.
    first_out.assign(components + 1, 0);
    outs.clear();
    for (int c = 0; c < components; ++c) {
        first_out[c] = static_cast<int>(outs.size());
        for (int i = first_member[c]; i < first_member[c + 1]; ++i) {
            int const id = members[i];
            for (int e = first[id]; e < first[id + 1]; ++e) {
                int const to = component[arcs[e].to];
                if (to != c) outs.push_back(Out{to, arcs[e].boosts, e});
            }
        }
    }
    first_out[components] = static_cast<int>(outs.size());
}

// The most crystals on arriving in each component with b boosts fired, over
// the components in order of free moves, layer by layer.
void RoutePlanner::best_per_layer(bool once) {
    states.assign(static_cast<std::size_t>(layers) * components, State{});
    states[component[start]] = State{worth[component[start]], kNone, kNone};
    // With `once`, the components on the route to the state being left,
    // marked with its number. That route stays as it is while the state's
    // moves are tried: they improve states in later layers, or in this layer
    // in components after it (free moves lead to lower numbers), and the
    // route to it runs through neither.
    std::vector<int> on_route(once ? components : 0, kNone);
    for (int b = 0; b < layers; ++b) {
        for (int c = components - 1; c >= 0; --c) {
            int const here = b * components + c;
            if (states[here].best == kNone) continue;
            for (int s = here; once && s != kNone; s = states[s].parent) {
                on_route[s % components] = here;
            }
            for (int k = first_out[c]; k < first_out[c + 1]; ++k) {
                Out const& out = outs[k];
                int const layer = b + out.boosts;
                if (layer >= layers) continue;
                State& there = states[layer * components + out.to];
                bool const again = once && on_route[out.to] == here;
                int const value = states[here].best + (again ? 0 : worth[out.to]);
                if (value > there.best) there = State{value, here, out.arc};
            }
        }
    }
}

// A route may come back to a component it has left, so the layers can count
// one twice; take the end whose route collects the most distinct.
void RoutePlanner::choose() {
    std::vector<int> ends;
    for (int s = 0; s < layers * components; ++s) {
        if (states[s].best != kNone) ends.push_back(s);
    }
    std::stable_sort(ends.begin(), ends.end(),
                     [&](int a, int b) { return states[a].best > states[b].best; });
    chosen_value = kNone;
    std::vector<char> seen(components, 0);
    for (int end : ends) {
        if (states[end].best <= chosen_value) break;
        std::vector<int> path;
        for (int s = end; s != kNone; s = states[s].parent) path.push_back(s);
        std::reverse(path.begin(), path.end());
        int value = 0;
        for (int s : path) {
            int const c = s % components;
            if (!seen[c]) value += worth[c];
            seen[c] = 1;
        }
        for (int s : path) seen[s % components] = 0;
        if (value > chosen_value) {
            chosen_value = value;
            chosen = std::move(path);
        }
    }
}

// Walks the chosen components: in each, to the nearest crystal not yet taken
// until none is left, then to where the route leaves it.
void RoutePlanner::walk() {
    std::vector<char> taken(count, 0);
    std::vector<int> stamp(count, kNone);
    std::vector<int> came_by(count, kNone);
    std::vector<int> queue;
    int search = 0;
    // The free moves from each place to another of its component, in the
    // order of its arcs: all a walk within a component follows.
    std::vector<int> first_free(count + 1, 0);
    std::vector<std::pair<int, int>> free_moves;  // (place, arc)
    for (int id = 0; id < count; ++id) {
        first_free[id] = static_cast<int>(free_moves.size());
        for (int e = first[id]; e < first[id + 1]; ++e) {
            int const next = arcs[e].to;
            if (arcs[e].boosts == 0 && component[next] == component[id]) {
                free_moves.emplace_back(next, e);
            }
        }
    }
    first_free[count] = static_cast<int>(free_moves.size());
    auto const arrive = [&](int id) {
        if (taken[id] || crystals_at[id] == 0) return 0;
        taken[id] = 1;
        collected_.push_back(id);
        return static_cast<int>(crystals_at[id]);
    };
    auto const take = [&](int e) {
        legs_.push_back(Leg{e, arrive(arcs[e].to)});
        return arcs[e].to;
    };
    // Free moves inside one component from `from` to the nearest place that
    // `wanted` accepts; returns it, or kNone.
    auto const go = [&](int from, auto const& wanted) {
        ++search;
        queue.assign(1, from);
        stamp[from] = search;
        for (std::size_t head = 0; head < queue.size(); ++head) {
            int const id = queue[head];
            if (wanted(id)) {
                std::vector<int> path;
                for (int at = id; at != from; at = sources[came_by[at]]) {
                    path.push_back(came_by[at]);
                }
                for (auto it = path.rbegin(); it != path.rend(); ++it) take(*it);
                return id;
            }
            for (int k = first_free[id]; k < first_free[id + 1]; ++k) {
                auto const [next, e] = free_moves[static_cast<std::size_t>(k)];
                if (stamp[next] == search) continue;
                stamp[next] = search;
                came_by[next] = e;
                queue.push_back(next);
            }
        }
        return kNone;
    };

    int at = start;
    arrive(at);
    for (std::size_t i = 0; i < chosen.size(); ++i) {
        for (;;) {
            int const next = go(at, [&](int id) { return crystals_at[id] > 0 && !taken[id]; });
            if (next == kNone) break;
            at = next;
        }
        if (i + 1 == chosen.size()) break;
        int const onward = states[chosen[i + 1]].edge;
        go(at, [&](int id) { return id == sources[onward]; });
        at = take(onward);
    }

    // Moves after the last crystal gain nothing.
    while (!legs_.empty() && legs_.back().crystals == 0) legs_.pop_back();
}
