#pragma once

#include <vector>

class Planet;

// A standing place: the player's feet on the top of the solid tile (column,
// row) with the two tiles above it open. The player stands there with its x
// between 16 * column + 4 and 16 * column + 12 and y = 16 * row.
struct Place {
    int column = 0;
    int row = 0;

    bool operator==(Place const& other) const { return column == other.column && row == other.row; }
    bool operator!=(Place const& other) const { return !(*this == other); }

    // Whether (column, row) is a standing place; the columns wrap at the seam.
    static bool standing(Planet const& planet, int column, int row);
    // The standing places holding a crystal, as nodes (see TileGrid), one for
    // each crystal: a crystal counts where its box holds the feet of a player
    // standing anywhere within SimulatedRoute::kTolerance of the middle of
    // its column.
    static std::vector<int> crystal_nodes(Planet const& planet);

    // The standing place where a player dropped at (x, y) lands: on the first
    // solid tile under either column its box covers. Row kRows when nothing
    // is under it.
    static Place landing_place(Planet const& planet, double x, double y);
    // Where the player lands when dropped on the planet from the ship.
    static Place landing_place(Planet const& planet);
};
