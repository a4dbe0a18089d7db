#pragma once

#include "engine/SpriteMap.h"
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

    static bool solid(Tile::Value value);

    // The pull at the surface, in px/ms^2, from the lore's mass and radius.
    double gravity() const;

    // The kinds of one row of tiles.
    using Kinds = std::array<Tile::Value, kColumns>;

    SpriteMap sprites;
    std::mt19937 rng;

private:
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
