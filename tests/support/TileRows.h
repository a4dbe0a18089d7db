#pragma once

#include "world/Planet.h"

#include <memory>
#include <string>
#include <vector>

// A planet whose grid is drawn as text:
//   '.' Empty   '#' Rock   '~' Cave   'S' Surface   'B' Block
// Every tile first becomes `fill`; the rows are then laid with their first
// character on (column, row), columns wrapping around the planet. Rows that
// fall outside the grid are skipped: the planet answers them itself.
inline Planet::Tile::Value tile_kind(char ch) {
    switch (ch) {
    case '#':
        return Planet::Tile::Rock;
    case '~':
        return Planet::Tile::Cave;
    case 'S':
        return Planet::Tile::Surface;
    case 'B':
        return Planet::Tile::Block;
    default:
        return Planet::Tile::Empty;
    }
}

inline void lay_rows(Planet& planet, std::vector<std::string> const& rows, int column, int row) {
    for (int dr = 0; dr < static_cast<int>(rows.size()); ++dr) {
        if (row + dr < 0 || row + dr >= Planet::kRows) {
            continue;
        }
        for (int dc = 0; dc < static_cast<int>(rows[dr].size()); ++dc) {
            planet.set_tile((column + dc) % Planet::kColumns, row + dr, tile_kind(rows[dr][dc]));
        }
    }
}

inline std::unique_ptr<Planet> planet_from_rows(std::vector<std::string> const& rows, int column,
                                                int row,
                                                Planet::Tile::Value fill = Planet::Tile::Empty) {
    auto planet = std::make_unique<Planet>(1u);
    for (int r = 0; r < Planet::kRows; ++r) {
        for (int c = 0; c < Planet::kColumns; ++c) {
            planet->set_tile(c, r, fill);
        }
    }
    lay_rows(*planet, rows, column, row);
    return planet;
}
