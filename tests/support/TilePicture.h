#pragma once

#include "support/TileRows.h"
#include "world/Planet.h"

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

// A test planet drawn from a text picture, with the legend of
// support/TileRows.h, laid with its top-left character on (column, row).
// Any character outside the legend is an Empty tile that marks a place for the test.
struct TilePicture {
    static constexpr double kTile = Planet::kTileSize;

    explicit TilePicture(std::vector<std::string> const& rows, int column = 100, int row = 100,
                         double gravity = 0.001)
        : planet(planet_from_rows(rows, column, row)) {
        for (int dr = 0; dr < static_cast<int>(rows.size()); ++dr) {
            for (int dc = 0; dc < static_cast<int>(rows[dr].size()); ++dc) {
                char const ch = rows[dr][dc];
                if (tile_kind(ch) == Planet::Tile::Empty && ch != '.') {
                    marks[ch] = {column + dc, row + dr};
                }
            }
        }
        // Planet::gravity() with radius 1 is kGravitation * mass.
        planet->radius = 1;
        planet->mass = gravity / Planet::kGravitation;
    }

    std::pair<int, int> mark(char ch) const {
        auto const found = marks.find(ch);
        if (found == marks.end()) {
            throw std::logic_error(std::string("no mark ") + ch);
        }
        return found->second;
    }
    // The centre of the marked cell's bottom edge: where feet stand in it.
    double feet_x(char ch) const { return kTile * mark(ch).first + 8; }
    double feet_y(char ch) const { return kTile * (mark(ch).second + 1); }
    double cell_top(char ch) const { return kTile * mark(ch).second; }

    Planet const& operator*() const { return *planet; }

    std::unique_ptr<Planet> planet;
    std::map<char, std::pair<int, int>> marks;
};
