#pragma once

#include "world/Planet.h"

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

// A test planet drawn from a text picture. Every tile starts Empty; the picture
// is then laid with its top-left character on (column, row), wrapping columns.
//   '#' Rock   'B' Block   'S' Surface   'c' Cave   '.' Empty
// Any other character is an Empty tile that marks a place for the test.
struct TilePicture {
    explicit TilePicture(std::vector<std::string> const& rows, int column = 100, int row = 100,
                         double gravity = 0.001)
        : planet(std::make_unique<Planet>(1u)) {
        for (int r = 0; r < Planet::kRows; ++r) {
            for (int c = 0; c < Planet::kColumns; ++c) {
                planet->set_tile(c, r, Planet::Tile::Empty);
            }
        }
        for (int dr = 0; dr < static_cast<int>(rows.size()); ++dr) {
            for (int dc = 0; dc < static_cast<int>(rows[dr].size()); ++dc) {
                int const c = (column + dc) % Planet::kColumns;
                int const r = row + dr;
                char const ch = rows[dr][dc];
                planet->set_tile(c, r, kind(ch));
                if (kind(ch) == Planet::Tile::Empty && ch != '.') {
                    marks[ch] = {column + dc, r};
                }
            }
        }
        // g = 2.4615e-20 * mass / radius / radius, with radius 1.
        planet->radius = 1;
        planet->mass = gravity / 2.4615e-20;
    }

    static Planet::Tile::Value kind(char ch) {
        switch (ch) {
        case '#': return Planet::Tile::Rock;
        case 'B': return Planet::Tile::Block;
        case 'S': return Planet::Tile::Surface;
        case 'c': return Planet::Tile::Cave;
        default: return Planet::Tile::Empty;
        }
    }

    std::pair<int, int> mark(char ch) const {
        auto const found = marks.find(ch);
        if (found == marks.end()) {
            throw std::logic_error(std::string("no mark ") + ch);
        }
        return found->second;
    }
    // The centre of the marked cell's bottom edge: where feet stand in it.
    double feet_x(char ch) const { return 16.0 * mark(ch).first + 8; }
    double feet_y(char ch) const { return 16.0 * (mark(ch).second + 1); }
    double cell_top(char ch) const { return 16.0 * mark(ch).second; }

    Planet const& operator*() const { return *planet; }

    std::unique_ptr<Planet> planet;
    std::map<char, std::pair<int, int>> marks;
};
