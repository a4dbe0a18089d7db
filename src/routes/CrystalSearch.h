#pragma once

#include "routes/MoveAtlas.h"
#include "routes/MoveFinder.h"
#include "routes/RouteId.h"

#include <atomic>
#include <cstddef>
#include <optional>
#include <queue>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

class Planet;

// Whether a player at a standing place with `power` boosts left can still
// collect a crystal: whether a chain of moves that hold at every frame rate
// and start, firing at most `power` boosts in all (the most each fires on
// any of them), leads to a floor holding one. Reaching a place reaches its
// whole floor by walks. Found by a search: the places are tried fewest
// boosts first (flown once) and, among those, nearest a crystal first. Once
// a floor holding a crystal is reached, the fewest-boost chain of moves there
// (of those, the one with the fewest moves not yet checked) is checked, and
// a move that fails is dropped, until a chain holds or none is left; then the
// places are tried on. Or read from the answers a chart worked out ahead for
// every floor it reached (see MoveAtlas::Reach), where they tell. Every
// flight and check is looked up in the atlas, and kept there.
class CrystalSearch {
public:
    CrystalSearch(Planet const& planet, int power, MoveAtlas& atlas,
                  std::atomic<bool> const* stop = nullptr);

    // The answer from standing place (column, row).
    bool from(int column, int row);

    // Flies every program from every place within reach of standing place
    // (column, row), each with the whole power, then works out the answer
    // from each floor reached for every power up to this one, checking the
    // moves that answer needs, and keeps the answers in the atlas. Gives up
    // as soon as `stop` is set.
    void chart(int column, int row);
    // The same from every standing place of the planet: then a look from
    // anywhere reads its answer.
    void chart_planet();
    // Works out again the chart's answers (with this power) for every
    // power, for the crystals lying on the planet now, as far as the looks
    // could need them: then a look from anywhere reads its answer. Gives up
    // as soon as `stop` is set, leaving what is left to the looks.
    void rechart();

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

    void chart_reached();
    Floor floor_of(Node node);
    Arc& arc(ArcId id);
    Arc const& arc(ArcId id) const;
    bool stopped() const;
    std::optional<bool> tabled();
    std::optional<bool> told(MoveAtlas::Reach const& reach, std::size_t floor) const;
    int rest(Floor floor) const;
    bool seen_whole(Floor floor, int boosts) const;
    bool tabulate(std::vector<int> const& places);
    void retabulate(MoveAtlas::Reach& reach, int most);
    static constexpr std::size_t kNoGoal = static_cast<std::size_t>(-1);
    bool spread(MoveAtlas::Reach& reach, int most, std::vector<MoveAtlas::Trial const*>& known,
                std::size_t goal);
    MoveAtlas::Trial const& known(MoveAtlas::Reach::Link const& link,
                                  MoveAtlas::Trial const*& cached);
    static int cost(MoveAtlas::Trial const& trial);
    bool search(bool charting);
    bool reach(Floor floor, int boosts);
    int distance(int column, int row) const;
    std::vector<MoveFinder::Trial> trials_of(MoveFinder::Edge const& edge) const;
    void settle(MoveFinder::Edge& edge, MoveFinder::Trial const& trial, int boosts);
    MoveAtlas::Trial const& checked(int node, int index);
    bool judge(Arc& move, bool checking);
    bool holds_somewhere();
    std::optional<std::vector<ArcId>> cheapest_chain() const;

    Planet const& planet;
    MoveAtlas& atlas;
    MoveFinder finder;
    int power;
    std::atomic<bool> const* stop;
    std::vector<Node> crystals;
    std::vector<int> crystal_places;  // the crystals' nodes, sorted
    std::unordered_set<Floor, Floor::Hash> crystal_floors;
    Floor start;
    // The chart's answers for these crystals, if a look has them.
    MoveAtlas::Reach const* table = nullptr;
    // The fewest boosts each floor is reached by, flown once.
    std::unordered_map<Floor, int, Floor::Hash> fewest;
    std::priority_queue<Waiting> queue;
    std::unordered_set<Node, Node::Hash> expanded;
    std::vector<Arc> arcs;
    // The arcs leaving each floor.
    std::unordered_map<Floor, std::vector<ArcId>, Floor::Hash> out;
};
