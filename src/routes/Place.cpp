#include "routes/Place.h"

#include "actors/Player.h"
#include "actors/PlayerCommands.h"
#include "world/Planet.h"
#include "world/TileGrid.h"

#include <algorithm>
#include <cmath>

Place Place::landing_place(Planet const& planet, double x, double y) {
    constexpr int kTile = Planet::kTileSize;
    // It lands on the first solid tile under either of the columns its feet
    // cover.
    int const left = static_cast<int>(std::floor((x - Player::kFeetHalfWidth) / kTile));
    int const right = static_cast<int>(std::floor((x + Player::kFeetHalfWidth) / kTile));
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
