/*
 * Answers questions about where feet can rest on a planet's tile grid: which tiles make a floor,
 * which floors hold crystals within reach, and where a drop ends. The crystal search leans on the
 * floor test, and nothing is kept between calls.
 */
#include "routes/Place.h"

#include "actors/Player.h"
#include "actors/PlayerCommands.h"
#include "routes/SimulatedRoute.h"
#include "world/Item.h"
#include "world/Planet.h"
#include "world/TileGrid.h"

#include <algorithm>
#include <cmath>

bool Place::standing(Planet const& planet, int column, int row) {
    auto const solid = [&](int r) {
        return Planet::solid(planet.get_tile(TileGrid::wrap(column), r).value);
    };
    // For rows 0 and 1 the tiles above fall in rows -2 to 0, so the answer there also rests on
    // what get_tile gives above the grid.
    return row >= 0 && row < Planet::kRows && solid(row) && !solid(row - 1) && !solid(row - 2);
}

std::vector<int> Place::crystal_nodes(Planet const& planet) {
    constexpr int kTile = Planet::kTileSize;
    std::vector<int> nodes;
    for (Item const& item : planet.items) {
        if (item.type != Item::Type::Crystal) continue;
        int const column = static_cast<int>(std::floor(item.x / kTile));
        double const row = item.y / kTile;
        int const feet = static_cast<int>(row);
        // A crystal between rows is passed over: with 16-pixel tiles, y = 40 gives 2.5 against 2.
        if (feet != row || !standing(planet, column, feet)) continue;
        double const middle = kTile * column + kTile * 0.5;
        // Holding both ends of the tolerance means the box holds every point between them.
        if (!item.rect().contains(middle - SimulatedRoute::kTolerance, kTile * feet) ||
            !item.rect().contains(middle + SimulatedRoute::kTolerance, kTile * feet)) {
            continue;
        }
        // Two crystals at one place give the same node twice, which callers counting crystals rely
        // on.
        nodes.push_back(TileGrid::node(column, feet));
    }
    return nodes;
}

Place Place::landing_place(Planet const& planet, double x, double y) {
    constexpr int kTile = Planet::kTileSize;
    // It lands on the first solid tile under either of the columns its feet
    // cover.
    int const left = static_cast<int>(std::floor((x - Player::kFeetHalfWidth) / kTile));
    int const right = static_cast<int>(std::floor((x + Player::kFeetHalfWidth) / kTile));
    // A drop from above the grid starts at row 0; on a shared row the left column wins.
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
