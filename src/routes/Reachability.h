#pragma once

#include <vector>

class Planet;

// The crystals one route can collect from where the player lands on a planet,
// and that route, on the player's own physics: walking, falling and jumping
// are free, and the route fires at most kMaxBoosts jetpack boosts in all.
// Every move is between standing places of neighbouring columns, and every
// move the model allows works for any frame length up to the game's cap, so
// the count never exceeds what the player can really collect.
class Reachability {
public:
    static constexpr int kMaxBoosts = 5;

    // A standing place: the player's feet on the top of the solid tile
    // (column, row) with the two tiles above it open. The player stands there
    // with its x between 16 * column + 4 and 16 * column + 12 and y = 16 * row.
    struct Place {
        int column = 0;
        int row = 0;

        bool operator==(Place const& other) const {
            return column == other.column && row == other.row;
        }
        bool operator!=(Place const& other) const { return !(*this == other); }
    };

    // How a step gets from one standing place to the next; `to` is in the
    // column just left or right of `from` (wrapping at the seam), but for a leap.
    enum class Move {
        // The same floor row in the next column: walk across.
        Walk,
        // `to` is lower: the next column is open down to its floor. Leave the
        // edge slowly and keep x inside `to`'s column while falling, so the
        // player drops straight down that column. One-way.
        Fall,
        // `to` is higher. Stand in `from`'s column with x no more than 1 pixel
        // from its centre on the far side from `to` (pressed against a wall
        // of `to`'s column does it: x = 16 * column + 8), press and hold A
        // without pushing sideways; once the feet are above `to`'s floor
        // (y < 16 * to.row + 4), push towards `to` until the player's box is
        // over `to`'s column, then keep x inside that column until it lands.
        // Both columns are open high enough that no ceiling stops the rise.
        Jump,
        // As Jump, but firing `boosts` jetpack boosts on the way up: release
        // A once the player rises slower than 0.15 px/ms and press it again
        // at the top of the rise (vertical speed >= 0), once per boost.
        Boost,
        // `to` is two or more columns away, over open columns: stop at the
        // edge of `from`, x at most 4 pixels past it (16 * column + 16 <= x <
        // 16 * column + 20 going right, 16 * column - 4 < x <= 16 * column
        // going left), then press A and the direction together and hold both
        // until the player lands. It may land further on `to`'s floor, or be
        // stopped there by a wall. No boosts.
        Leap,
    };

    struct Step {
        Move move = Move::Walk;
        Place from;
        Place to;
        int boosts = 0;    // jetpack boosts this step fires: 1..kMaxBoosts for Boost, else 0
        int crystals = 0;  // crystals first collected at `to`
    };

    // No route: nothing to collect.
    Reachability() = default;
    // The route from the landing place of a generated planet.
    explicit Reachability(Planet const& planet);
    // The route from a standing place, for staged planets.
    Reachability(Planet const& planet, Place start);
    // The route from a standing place firing at most `max_boosts` boosts in
    // all: what a player standing there with that much power left can collect.
    Reachability(Planet const& planet, Place start, int max_boosts);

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

    // The standing place where a player dropped at (x, y) lands.
    static Place landing_place(Planet const& planet, double x, double y);

private:
    void solve(Planet const& planet);

    Place start_;
    int max_boosts_ = kMaxBoosts;
    std::vector<Step> steps_;
    std::vector<Place> crystals_;
    int boosts_ = 0;
};
