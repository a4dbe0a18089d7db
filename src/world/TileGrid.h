#pragma once

#include "world/Planet.h"

// A planet's tiles numbered one by one, row after row, the columns wrapping
// at the seam: how the route models name a standing place (the tile under
// the player's feet) in one int.
struct TileGrid {
    static constexpr int kNodes = Planet::kColumns * Planet::kRows;

    static int wrap(int column) { return column & (Planet::kColumns - 1); }
    static int node(int column, int row) { return row * Planet::kColumns + wrap(column); }
    static int column(int node) { return node % Planet::kColumns; }
    static int row(int node) { return node / Planet::kColumns; }
};
