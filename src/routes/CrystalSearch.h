#pragma once

#include "routes/MoveFinder.h"
#include "routes/RouteId.h"

#include <atomic>
#include <queue>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

class MoveAtlas;
class Planet;

// Whether a route from a standing place firing at most `power` boosts
// collects a crystal: the answer of a SimulatedRoute worked out until it
// collects one, found sooner. Reaching a place reaches its whole floor by
// walks, and the places are tried fewest boosts first and, among those,
// nearest a crystal first. Once a floor holding a crystal is reached, the
// fewest-boost chain of moves there (of those, the one with the fewest moves
// not yet checked) is checked at every frame rate and start, and a move that
// fails is dropped, until a chain holds or none is left; then the places are
// tried on. Every flight and check is looked up in the atlas, and kept there.
class CrystalSearch {
public:
    CrystalSearch(Planet const& planet, int power, MoveAtlas& atlas,
                  std::atomic<bool> const* stop = nullptr);

    // The answer from standing place (column, row).
    bool from(int column, int row);

    // Flies every program from every place within reach of standing place
    // (column, row), each with the whole power, then checks the first move
    // of each floor's fewest-boost chain to a crystal: what later looks from
    // those places ask of the atlas most. Gives up as soon as `stop` is set.
    void chart(int column, int row);

private:
    // A standing place, as its tile's number (see TileGrid).
    struct NodeKind;
    using Node = RouteId<NodeKind>;
    // A floor, by the node of its leftmost place.
    struct FloorKind;
    using Floor = RouteId<FloorKind>;
    // A move found, by its index among `arcs`.
    struct ArcKind;
    using ArcId = RouteId<ArcKind>;

    // A move between floors found from a place of floor `from`.
    struct Arc {
        Floor from;
        Node node;  // the place it leaves
        Floor to;
        MoveFinder::Edge edge;
    };
    struct Waiting {
        int boosts;
        int distance;  // tiles to the nearest crystal, across and up or down
        Node node;
        bool operator<(Waiting const& other) const;
    };
    // Boosts, then moves not yet checked: a chain's cost.
    using Cost = std::pair<int, int>;

    Floor floor_of(Node node);
    Arc& arc(ArcId id);
    Arc const& arc(ArcId id) const;
    bool stopped() const;
    bool led_to_a_crystal() const;
    bool search(bool charting);
    bool reach(Floor floor, int boosts);
    int distance(int column, int row) const;
    std::vector<MoveFinder::Trial> trials_of(MoveFinder::Edge const& edge) const;
    void recall(Arc& move);
    void settle(MoveFinder::Edge& edge, MoveFinder::Trial const& trial, int boosts);
    bool check(Arc& move);
    bool holds_somewhere();
    std::vector<ArcId> cheapest_chain() const;
    void check_toward_crystals();

    Planet const& planet;
    MoveAtlas& atlas;
    MoveFinder finder;
    int power;
    std::atomic<bool> const* stop;
    std::vector<Node> crystals;
    std::unordered_set<Floor, Floor::Hash> crystal_floors;
    Floor start;
    // The fewest boosts each floor is reached by, flown once.
    std::unordered_map<Floor, int, Floor::Hash> fewest;
    std::priority_queue<Waiting> queue;
    std::unordered_set<Node, Node::Hash> expanded;
    std::vector<Arc> arcs;
    // The arcs leaving each floor.
    std::unordered_map<Floor, std::vector<ArcId>, Floor::Hash> out;
};
