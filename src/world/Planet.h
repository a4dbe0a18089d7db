#pragma once

#include "engine/SpriteMap.h"
#include "engine/Util.h"
#include "world/Item.h"
#include "world/Rect.h"

#include <array>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

class Graphics;

// One planet: a 1024 x 256 grid of 16-pixel tiles that wraps horizontally,
// the items lying in its caves, and its lore. Positions are in pixels (px),
// times in milliseconds (ms).
class Planet {
public:
    static constexpr int kColumns = 1024;
    static constexpr int kRows = 256;
    static constexpr int kTileSize = 16;                    // px
    static constexpr double kWidth = kColumns * kTileSize;  // px
    static constexpr double kHeight = kRows * kTileSize;    // px
    // Columns wrap with `& (kColumns - 1)`.
    static_assert((kColumns & (kColumns - 1)) == 0, "the planet's width must be a power of two");
    // The gravitational constant in the game's units: gravity() in px/ms^2 is
    // kGravitation * mass / radius^2.
    static constexpr double kGravitation = 2.4615e-20;

    struct Tile {
        enum Value : std::uint8_t { Empty = 0, Rock = 1, Cave = 2, Block = 3, Surface = 4 };

        Value value;
        std::int32_t x;
        std::int32_t y;
        std::int32_t sprite;
    };

    // The whole planet of a seed, as the game builds every planet: its lore,
    // then its generation, drawn from its engine in that order.
    struct Built {};
    static constexpr Built kBuilt{};
    Planet(unsigned int seed, Built);
    // Its engine seeded and nothing built yet: for what builds it step by
    // step, or lays tiles of its own.
    explicit Planet(unsigned int seed);

    int index(int x, int y) const;
    Tile get_tile(int x, int y) const;
    Tile tile(double x, double y) const;
    void set_tile(int x, int y, Tile::Value value);
    bool wall(int x, int y) const;
    int nearby(int x, int y, Tile::Value value, int r) const;
    Tile check_tiles(int x1, int x2, int y1, int y2) const;
    Tile collision(Rect box, double dx, double dy) const;

    void generate_lore();
    void generate();
    void smooth_caves();
    void smooth_peaks();
    Tile get_random_tile(Tile::Value kind);

    void pick_sprite(int x, int y, int variant);
    void draw(Graphics& graphics, int x, int y) const;

    Item take_item(double x, double y);

    static bool solid(Tile::Value value) {
        return value == Tile::Rock || value == Tile::Block || value == Tile::Surface;
    }

    // The pull at the surface, in px/ms^2, from the lore's mass and radius.
    double gravity() const;

    // The kinds of one row of tiles.
    using Kinds = std::array<Tile::Value, kColumns>;

    SpriteMap sprites;
    std::mt19937 rng;

private:
    static constexpr Tile kNoTile{Tile::Empty, -1, -1, 0};
    // Floor division by the tile size; right-shifting a negative int is
    // arithmetic on every compiler the game is built with, and unlike `/` it
    // rounds toward minus infinity.
    static constexpr int kTileShift = 4;
    static_assert(kTileSize == 1 << kTileShift, "tile_of shifts by the tile size");
    static int tile_of(int pixel) { return pixel >> kTileShift; }

    // The ground line of every column.
    using Ground = std::array<int, kColumns>;

    // Everything generate does after the ground line: cave noise, two steps of
    // smooth_caves, smooth_peaks, cave mouths, items and frames.
    void build_terrain(float z, Ground const& surface);
    void copy_kinds(int row, Kinds& out) const;
    void store_kinds(int row, Kinds const& kinds);

    std::array<Tile, kColumns * kRows> tiles;

public:
    std::vector<Item> items;
    std::string name;
    double mass = 0;
    double radius = 0;
};

// Inline: every frame of every body, and of every flight the route model
// tries, asks these.

inline int Planet::index(int x, int y) const {
    // Two's complement: the low ten bits reduce any column into 0..1023.
    return y * kColumns + (x & (kColumns - 1));
}

inline Planet::Tile Planet::get_tile(int x, int y) const {
    if (y < 0) {
        return Tile{Tile::Empty, x, y, 0};
    }
    if (y >= kRows) {
        return Tile{Tile::Rock, x, y, 0};
    }
    Tile stored = tiles[index(x, y)];
    stored.x = x;
    return stored;
}

inline Planet::Tile Planet::check_tiles(int x1, int x2, int y1, int y2) const {
    if (y2 < y1 || x2 < x1) {
        return kNoTile;
    }
    // Every pixel of a tile answers alike, so scanning whole tiles in the same
    // row-major order finds the same first hit as a pixel-by-pixel scan.
    int const first_column = tile_of(x1);
    int const last_column = tile_of(x2);
    int const last_row = tile_of(y2);
    for (int row = tile_of(y1); row <= last_row; ++row) {
        if (row < 0) {
            continue;
        }
        if (row >= kRows) {
            return Tile{Tile::Rock, first_column, row, 0};
        }
        for (int column = first_column; column <= last_column; ++column) {
            Tile const& stored = tiles[index(column, row)];
            if (solid(stored.value)) {
                return Tile{stored.value, column, stored.y, stored.sprite};
            }
        }
    }
    return kNoTile;
}

inline Planet::Tile Planet::collision(Rect box, double dx, double dy) const {
    // A move of more than a tile (a fall at top speed in a frame of over
    // 32 ms) would step over a whole row or column of tiles: the lines it
    // crosses, a tile apart and nearest first, are met before where it ends.
    if (dx != 0) {
        double const edge = dx < 0 ? box.left : box.right;
        int const p = Util::saturate_int(edge + dx);
        int const top = Util::saturate_int(box.top);
        int const bottom = Util::saturate_int(box.bottom);
        // Less than a tile crosses no line before where it ends.
        if (dx > -kTileSize && dx < kTileSize) return check_tiles(p, p, top, bottom);
        int const step = dx < 0 ? -kTileSize : kTileSize;
        // Once round the planet meets every column.
        long q = static_cast<long>(Util::saturate_int(edge)) + step;
        for (int n = 0; n < kColumns && (dx < 0 ? q > p : q < p); ++n, q += step) {
            Tile const crossed = check_tiles(static_cast<int>(q), static_cast<int>(q), top, bottom);
            if (solid(crossed.value)) return crossed;
        }
        return check_tiles(p, p, top, bottom);
    }
    if (dy != 0) {
        double const edge = dy < 0 ? box.top : box.bottom;
        int const p = Util::saturate_int(edge + dy);
        int const left = Util::saturate_int(box.left);
        int const right = Util::saturate_int(box.right);
        // Likewise less than a tile up or down.
        if (dy > -kTileSize && dy < kTileSize) return check_tiles(left, right, p, p);
        int const step = dy < 0 ? -kTileSize : kTileSize;
        // Above the top row nothing is met; below the bottom one everything is.
        long q = static_cast<long>(Util::saturate_int(edge)) + step;
        for (int n = 0; n <= kRows && (dy < 0 ? q > p : q < p); ++n, q += step) {
            Tile const crossed = check_tiles(left, right, static_cast<int>(q), static_cast<int>(q));
            if (solid(crossed.value)) return crossed;
        }
        return check_tiles(left, right, p, p);
    }
    return kNoTile;
}
