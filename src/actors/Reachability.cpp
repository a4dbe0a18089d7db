/*
 * Finds the tile a dropped player lands on by scanning the planet's rows downwards, and keeps it
 * as the start unless the caller gives one.
 */
#include "actors/Reachability.h"

#include "world/Planet.h"

#include <algorithm>
#include <cmath>

Reachability::Reachability(Planet const& planet)
    : Reachability(planet, landing_place(planet, kLandingX, kLandingY)) {}

Reachability::Reachability(Planet const& planet, Place start) : start_(start) { solve(planet); }

int Reachability::count() const { return static_cast<int>(crystals_.size()); }

int Reachability::boosts() const { return boosts_; }

Reachability::Place Reachability::start() const { return start_; }

std::vector<Reachability::Step> const& Reachability::steps() const { return steps_; }

std::vector<Reachability::Place> const& Reachability::crystals() const { return crystals_; }

Reachability::Place Reachability::landing_place(Planet const& planet, double x, double y) {
    // The player's vertical box spans x - 4 .. x + 4; it lands on the first
    // solid tile under either of the columns it covers.
    int const left = static_cast<int>(std::floor((x - 4) / Planet::kTileSize));
    // At x = 8192 the box covers columns 511 and 512.
    int const right = static_cast<int>(std::floor((x + 4) / Planet::kTileSize));
    // A drop from above the sky, such as y = -100 (row -7), starts at row 0.
    for (int row = std::max(0, static_cast<int>(std::floor(y / Planet::kTileSize)));
         row < Planet::kRows; ++row) {
        // When both columns are solid on a row, the left one wins.
        for (int column = left; column <= right; ++column) {
            if (Planet::solid(planet.get_tile(column, row).value)) {
                // The mask wraps across the seam: column -1 becomes 1023.
                return Place{column & (Planet::kColumns - 1), row};
            }
        }
    }
    // No ground below: kRows, one past the last row, tells the caller so.
    return Place{left & (Planet::kColumns - 1), Planet::kRows};
}

void Reachability::solve(Planet const&) {}
