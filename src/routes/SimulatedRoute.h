#pragma once

#include "routes/MoveProgram.h"
#include "routes/Place.h"

#include <atomic>
#include <vector>

class MoveAtlas;
class Planet;

// The crystals one route can collect from where the player lands on a planet,
// and that route, on the player's own moves tried in its own physics: the
// planet screen's quota and the stranding rule. Up to seconds a planet, so
// the planet screen works it out beside the frames.
// The moves: walks along a floor, and programs of buttons (see MoveProgram)
// from standing still in the middle of a column to standing still on another
// floor (a run of standing places side by side on one row, joined by walks).
// Every program is flown once from every standing place worth it; a move the
// route takes counts only when it ends on the same floor at every frame rate
// the game is played at (see frame_patterns) and from anywhere within
// kTolerance of the column's middle (tried kStartSpacing apart), and on
// samples of 16 and 17 ms frames mixed at random from random starts (see
// MoveFinder::holds), and the route is planned again without each move that
// does not. The route fires at
// most kMaxBoosts jetpack boosts in all, so the count never exceeds what a
// player can collect.
class SimulatedRoute {
public:
    static constexpr int kMaxBoosts = 5;
    static constexpr int kEveryPlace = 1 << 30;

    using Place = ::Place;

    // What kind of move a step is.
    enum class Move {
        // The same floor row in the next column (wrapping at the seam): walk
        // across. No program.
        Walk,
        // Walk off an edge and drop, down to any depth.
        Fall,
        // A standing jump, steered in the air.
        Jump,
        // A jump that fires `boosts` jetpack boosts on the way.
        Boost,
        // A jump after a run-up.
        Leap,
    };

    // How far from the middle of its column (16 * column + 8) a move may start,
    // standing still, and still end where it should.
    // A player stops within it by tapping a direction: one 33 ms frame moves
    // it 1.6 px from standing.
    static constexpr double kTolerance = 1;  // px
    // The starts a move is tried from across the tolerance, this far apart.
    static constexpr double kStartSpacing = 0.25;  // px

    struct Step {
        Move move = Move::Walk;
        Place from;
        // Where the route goes on from. A move ends standing on `to`'s floor,
        // not always on `to` itself, so the player then walks to `to`.
        Place to;
        int boosts = 0;    // jetpack boosts this step fires: 1..kMaxBoosts for Boost, else 0
        int crystals = 0;  // crystals first collected at `to`
        // The buttons of the move, from standing still within kTolerance of
        // the middle of `from`'s column; none for a walk.
        MoveProgram program;
    };

    // How far a route is worked out.
    struct Limits {
        // Jetpack boosts the route fires in all.
        int max_boosts = kMaxBoosts;
        // Standing places moves are tried from, nearest first (by boosts,
        // then by moves).
        int max_places = kEveryPlace;
        // Once a route collects this many crystals, no farther places are
        // explored: the places nearest the start first (kFirstRound, then
        // twice as many each round) until the route collects this many.
        int enough = kEveryPlace;
        // Set from another thread: give up, leaving no route.
        std::atomic<bool> const* stop = nullptr;
        // Threads beside the one working the route out that fly its moves
        // too: the route is the same with any number, only sooner.
        int helpers = 0;
    };
    static constexpr int kFirstRound = 4;

    // No route: nothing to collect.
    SimulatedRoute() = default;
    // The route from a standing place, worked out as far as `limits` say:
    // from Place::landing_place(planet), with no limits ({}), the quota's route;
    // with `max_boosts` the power left, what a player standing there can
    // still collect.
    SimulatedRoute(Planet const& planet, Place start, Limits const& limits);

    // Whether a player standing at `place` (or landing there) with `power`
    // boosts left can still collect a crystal: a chain of moves that hold,
    // firing at most `power` boosts in all, to a place holding one (see
    // CrystalSearch).
    static bool reaches_a_crystal(Planet const& planet, Place place, int power);
    // The same, flying only what `atlas` does not know yet, and keeping it
    // there. The atlas belongs to the planet's tiles as they are now. Gives
    // up, with no crystal, as soon as `stop` is set.
    static bool reaches_a_crystal(Planet const& planet, Place place, int power, MoveAtlas& atlas,
                                  std::atomic<bool> const* stop = nullptr);
    // Flies into `atlas` every move from every standing place a player at
    // `place` with `power` boosts left can reach, and works out ahead the
    // answer of a look from each of their floors with each power up to
    // `power`, for the crystals lying there now: a later look from those
    // places reads it. Gives up as soon as `stop` is set.
    static void chart(Planet const& planet, Place place, int power, MoveAtlas& atlas,
                      std::atomic<bool> const* stop = nullptr);
    // The same from every standing place of the planet, reached or not:
    // then a look from anywhere reads its answer.
    static void chart_planet(Planet const& planet, int power, MoveAtlas& atlas,
                             std::atomic<bool> const* stop = nullptr);
    // Works out again the answers of a chart drawn with `power` for the
    // crystals lying on the planet now (some taken since), for every power
    // up to it: a later look reads them without working anything out.
    static void rechart(Planet const& planet, int power, MoveAtlas& atlas,
                        std::atomic<bool> const* stop = nullptr);

    // Distinct crystals the route collects.
    int count() const;
    // Boosts the route fires in all.
    int boosts() const;
    Place start() const;
    // The route in order; the crystal at `start` (if any) is collected before
    // the first step. Empty when nothing beyond the start is worth a move.
    std::vector<Step> const& steps() const;
    // The crystal tiles (column, row of the open tile holding each crystal),
    // in the order the route collects them.
    std::vector<Place> const& crystals() const;

    // The frame times every move is tried at, each repeated for the whole
    // move: 30 Hz (33 ms), 60 Hz (16, 17, 16 and 17 alternating, and both
    // mixed unevenly), 144 Hz (7 ms, and 6 and 7 alternating) and 240 Hz
    // (4 ms).
    static std::vector<std::vector<unsigned int>> const& frame_patterns();
    // The programs tried from every standing place under a gravity (px/ms^2).
    static std::vector<MoveProgram> programs(double gravity, int max_boosts);

private:
    void solve(Planet const& planet);

    Place start_;
    Limits limits_;
    std::vector<Step> steps_;
    std::vector<Place> crystals_;
    int boosts_ = 0;
};
