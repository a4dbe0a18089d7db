#include "routes/Place.h"

#include "actors/PlayerCommands.h"
#include "world/Planet.h"
#include "world/TileGrid.h"

#include <algorithm>
#include <cmath>

Place Place::landing_place(Planet const& planet, double x, double y) {
    constexpr int kTile = Planet::kTileSize;
    // The player's vertical box spans x - 4 .. x + 4; it lands on the first
    // solid tile under either of the columns it covers.
    int const left = static_cast<int>(std::floor((x - 4) / kTile));
    int const right = static_cast<int>(std::floor((x + 4) / kTile));
    for (int row = std::max(0, static_cast<int>(std::floor(y / kTile))); row < Planet::kRows;
         ++row) {
        for (int column = left; column <= right; ++column) {
            if (Planet::solid(planet.get_tile(column, row).value)) {
                return Place{TileGrid::wrap(column), row};
            }
        }
    }
    return Place{TileGrid::wrap(left), Planet::kRows};
}

Place Place::landing_place(Planet const& planet) {
    return landing_place(planet, PlayerCommands::kLandingX, PlayerCommands::kLandingY);
}
