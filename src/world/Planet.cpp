#include "world/Planet.h"

#include "engine/Graphics.h"
#include "engine/UniformInt.h"
#include "engine/Util.h"
#include "world/Name.h"

#include <stb/stb_perlin.h>

#include <algorithm>
#include <cmath>

namespace {

// Offset of a tile's frame from its two side neighbours.
int sides(bool left, bool right) {
    if (left) {
        return right ? 4 : 8;
    }
    return right ? 0 : 12;
}

// The frame of a tile of the given kind, or -1 for kinds that keep theirs.
// `kind_at(dx, dy)` answers the kind of the neighbour dx columns right and dy
// rows down.
template <typename KindAt>
int frame_of(Planet::Tile::Value kind, int variant, KindAt const& kind_at) {
    using Tile = Planet::Tile;
    switch (kind) {
    case Tile::Surface:
        return variant + sides(Planet::solid(kind_at(-1, 0)), Planet::solid(kind_at(1, 0)));
    case Tile::Rock: {
        bool const above = Planet::solid(kind_at(0, -1));
        bool const below = Planet::solid(kind_at(0, 1));
        int vertical = 64;
        if (below) {
            vertical = above ? 32 : 16;
        } else if (above) {
            vertical = 48;
        }
        return variant + sides(Planet::solid(kind_at(-1, 0)), Planet::solid(kind_at(1, 0))) +
               vertical;
    }
    case Tile::Cave: {
        bool const left = kind_at(-1, 0) != Tile::Empty;
        bool const right = kind_at(1, 0) != Tile::Empty;
        bool const up = kind_at(0, -1) != Tile::Empty;
        if (left && right && up) {
            bool const up_left = kind_at(-1, -1) != Tile::Empty;
            bool const up_right = kind_at(1, -1) != Tile::Empty;
            if (up_left) {
                return variant + (up_right ? 100 : 120);
            }
            return variant + (up_right ? 112 : 116);
        }
        return variant + 80 + sides(left, right) + (up ? 16 : 0);
    }
    default:
        return -1;
    }
}

// One step of cave smoothing for one row, from the kinds of the row and of
// the rows above and below it: a rock or cave tile becomes rock where at least
// six of the nine tiles around it, itself included, are rock, else cave.
void smooth_row(Planet::Kinds const& above, Planet::Kinds const& here, Planet::Kinds const& below,
                Planet::Kinds& out) {
    using Tile = Planet::Tile;
    constexpr int n = Planet::kColumns;
    // Rock per column over the three rows, with the wrapped neighbours of the
    // first and last columns repeated at both ends.
    std::array<std::uint8_t, n + 2> column_rock;
    for (int c = 0; c < n; ++c) {
        column_rock[c + 1] = static_cast<std::uint8_t>(
            (above[c] == Tile::Rock) + (here[c] == Tile::Rock) + (below[c] == Tile::Rock));
    }
    column_rock[0] = column_rock[n];
    column_rock[n + 1] = column_rock[1];
    for (int c = 0; c < n; ++c) {
        int const count = column_rock[c] + column_rock[c + 1] + column_rock[c + 2];
        bool const ground = here[c] == Tile::Rock || here[c] == Tile::Cave;
        out[c] = ground ? (count >= 6 ? Tile::Rock : Tile::Cave) : here[c];
    }
}

// Removes, left to right and in place, the caves with open sky on both sides.
void open_peaks(Planet::Kinds& row) {
    using Tile = Planet::Tile;
    constexpr int n = Planet::kColumns;
    for (int c = 0; c < n; ++c) {
        if (row[c] == Tile::Cave && row[(c + n - 1) & (n - 1)] == Tile::Empty &&
            row[(c + 1) & (n - 1)] == Tile::Empty) {
            row[c] = Tile::Empty;
        }
    }
}

}  // namespace

Planet::Planet(unsigned int seed) : sprites("terrain.png", 16, kTileSize, kTileSize), rng(seed) {}

Planet::Planet(unsigned int seed, Built) : Planet(seed) {
    generate_lore();
    generate();
}

Planet::Tile Planet::tile(double x, double y) const {
    return get_tile(Util::saturate_int(std::floor(x / kTileSize)),
                    Util::saturate_int(std::floor(y / kTileSize)));
}

void Planet::set_tile(int x, int y, Tile::Value value) {
    tiles[index(x, y)] = Tile{value, x, y, 0};
}

bool Planet::wall(int x, int y) const {
    if (y < 0) {
        return false;
    }
    if (y >= kRows) {
        return true;
    }
    const Tile::Value value = tiles[index(x, y)].value;
    return value != Tile::Empty && value != Tile::Cave;
}

int Planet::nearby(int x, int y, Tile::Value value, int r) const {
    int count = 0;
    for (int row = y - r; row <= y + r; ++row) {
        for (int column = x - r; column <= x + r; ++column) {
            if (get_tile(column, row).value == value) {
                ++count;
            }
        }
    }
    return count;
}

double Planet::gravity() const { return kGravitation * mass / radius / radius; }

void Planet::generate_lore() {
    radius = std::uniform_real_distribution<double>(1737.4, 6371.0)(rng);
    // The pull is drawn in px/ms^2 and the mass derived from it.
    double const pull = std::uniform_real_distribution<double>(0.0002, 0.0012)(rng);
    mass = (pull * (radius * radius)) / kGravitation;
    name = Name(static_cast<unsigned int>(rng())).generate();
}

void Planet::generate() {
    float const z = static_cast<float>(std::uniform_real_distribution<double>(0.0, 256.0)(rng));

    Ground surface{};
    for (int c = 0; c < kColumns; ++c) {
        float const h =
            stb_perlin_turbulence_noise3(static_cast<float>(c) / 128.0f, 0.0f, z, 2.0f, 0.5f, 6);
        surface[c] = static_cast<int>(h * 64) + 64;
    }
    build_terrain(z, surface);
}

void Planet::build_terrain(float z, Ground const& surface) {
    // The steps of generation run as one sweep down the grid, each a few rows
    // behind the one before it, so that the grid is written once, row by row:
    //   the noise gives row r of the original terrain;
    //   row r of the first smoothing step needs the original rows r - 1 .. r + 1,
    //   row r of the second step the once-smoothed rows r - 1 .. r + 1,
    //   the peaks of row r only row r itself,
    //   the cave mouths of row r the finished row r - 1 (columns go down together),
    //   the items and frames of row r the finished rows r - 1 .. r + 1.
    // Rows rotate through rings of three. The draws come in the order of the
    // items and frames, row by row, exactly as when the steps run one by one.
    // Above the highest ground every row is sky, which no step changes.
    int const first_row =
        std::min(*std::min_element(surface.begin(), surface.end()) + 1, kRows - 1);
    const UniformInt roll(0, 99);
    for (int r = 0; r < first_row; ++r) {
        Tile* row = &tiles[r * kColumns];
        for (int c = 0; c < kColumns; ++c) {
            row[c] = Tile{Tile::Empty, c, r, 0};
            roll(rng);  // the frame variant, which sky does not use
        }
    }

    // Row r of the terrain as the noise makes it.
    auto const ground_row = [z, &surface](int r, Kinds& out) {
        if (r == kRows - 1) {
            out.fill(Tile::Rock);
            return;
        }
        for (int c = 0; c < kColumns; ++c) {
            out[c] = Tile::Empty;
            if (r > surface[c]) {
                const float n =
                    stb_perlin_ridge_noise3(static_cast<float>(c) / 64.0f,
                                            static_cast<float>(r) / 16.0f, z, 4.0f, 0.5f, 1.0f, 4);
                // Falls from 0.65 under the ground line towards 0.55 at the bottom,
                // so caves open up with depth.
                const float threshold =
                    static_cast<float>(0.65 - ((r - surface[c]) * 0.1) / (256 - surface[c]));
                out[c] = n > threshold ? Tile::Cave : Tile::Rock;
            }
        }
    };

    const Kinds sky{};
    Kinds bedrock;
    bedrock.fill(Tile::Rock);
    std::array<Kinds, 3> original;
    std::array<Kinds, 3> once;
    std::array<Kinds, 3> finished_rows;
    auto const ring = [](std::array<Kinds, 3>& rows, int r) -> Kinds& { return rows[r % 3]; };

    // Row r after both smoothing steps and the peaks, for r = first_row .. 254 in order.
    auto const smoothed = [&](int r, Kinds& out) {
        if (r == first_row) {
            ground_row(r, ring(original, r));
            ground_row(r + 1, ring(original, r + 1));
            smooth_row(sky, ring(original, r), ring(original, r + 1), ring(once, r));
        }
        if (r + 1 < kRows - 1) {
            ground_row(r + 2, ring(original, r + 2));
            smooth_row(ring(original, r), ring(original, r + 1), ring(original, r + 2),
                       ring(once, r + 1));
        } else {
            ring(once, r + 1) = ring(original, r + 1);
        }
        smooth_row(r > first_row ? ring(once, r - 1) : sky, ring(once, r), ring(once, r + 1), out);
        open_peaks(out);
    };

    // The first four caves above the first rock of a column open to the sky; that
    // rock becomes surface when the tile on it is open.
    std::array<int, kColumns> caves{};
    std::array<bool, kColumns> reached_rock{};
    int open_columns = kColumns;
    auto const open_mouths = [&](int r, Kinds const& above, Kinds& here) {
        for (int c = 0; c < kColumns && open_columns > 0; ++c) {
            if (reached_rock[c]) {
                continue;
            }
            if (here[c] == Tile::Cave) {
                if (++caves[c] <= 4) {
                    here[c] = Tile::Empty;
                }
            } else if (here[c] == Tile::Rock) {
                if (r == 0 || above[c] == Tile::Empty) {
                    here[c] = Tile::Surface;
                }
                reached_rock[c] = true;
                --open_columns;
            }
        }
    };

    // Items and frames of row r, then the row's kinds and frames into the grid.
    auto const dress = [&](int r, Kinds const& above, Kinds const& here, Kinds const& below) {
        const double y = (r + 1) * kTileSize;
        Tile* row = &tiles[r * kColumns];
        for (int c = 0; c < kColumns; ++c) {
            if (here[c] == Tile::Cave) {
                const double x = (c + 0.5) * kTileSize;
                if (above[c] == Tile::Rock) {
                    if (roll(rng) < 10) {
                        items.emplace_back(Item::Type::Ceiling, x, y, roll(rng) % 2);
                    }
                } else if (below[c] == Tile::Rock) {
                    if (roll(rng) < 2) {
                        items.emplace_back(Item::Type::Crystal, x, y, roll(rng) % 2);
                    }
                }
            }
            const int variant = roll(rng) % 4;
            const int frame = frame_of(here[c], variant, [&, c](int dx, int dy) {
                Kinds const& kinds = dy < 0 ? above : (dy > 0 ? below : here);
                return kinds[(c + dx) & (kColumns - 1)];
            });
            row[c] = Tile{here[c], c, r, frame >= 0 ? frame : 0};
        }
    };

    for (int r = first_row; r < kRows; ++r) {
        Kinds& here = ring(finished_rows, r);
        if (r < kRows - 1) {
            smoothed(r, here);
        } else {
            ground_row(r, here);
        }
        open_mouths(r, r > first_row ? ring(finished_rows, r - 1) : sky, here);
        if (r > first_row) {
            dress(r - 1, r - 1 > first_row ? ring(finished_rows, r - 2) : sky,
                  ring(finished_rows, r - 1), here);
        }
    }
    dress(kRows - 1, kRows - 1 > first_row ? ring(finished_rows, kRows - 2) : sky,
          ring(finished_rows, kRows - 1), bedrock);
}

void Planet::smooth_caves() {
    // Only the tiles that actually change are listed; the rest would be marked
    // with the kind they already have.
    std::vector<int> to_rock;
    std::vector<int> to_cave;
    to_rock.reserve(4096);
    to_cave.reserve(4096);

    Kinds above{};
    Kinds here;
    Kinds below;
    Kinds next;
    copy_kinds(0, here);
    for (int r = 0; r < kRows - 1; ++r) {
        copy_kinds(r + 1, below);
        smooth_row(above, here, below, next);
        for (int c = 0; c < kColumns; ++c) {
            if (next[c] != here[c]) {
                (next[c] == Tile::Rock ? to_rock : to_cave).push_back(r * kColumns + c);
            }
        }
        std::swap(above, here);
        std::swap(here, below);
    }
    for (int i : to_rock) {
        tiles[i].value = Tile::Rock;
    }
    for (int i : to_cave) {
        tiles[i].value = Tile::Cave;
    }
}

void Planet::smooth_peaks() {
    for (int r = 0; r < kRows - 1; ++r) {
        Kinds row;
        copy_kinds(r, row);
        open_peaks(row);
        store_kinds(r, row);
    }
}

void Planet::copy_kinds(int r, Kinds& out) const {
    Tile const* row = &tiles[r * kColumns];
    for (int c = 0; c < kColumns; ++c) {
        out[c] = row[c].value;
    }
}

void Planet::store_kinds(int r, Kinds const& kinds) {
    Tile* row = &tiles[r * kColumns];
    for (int c = 0; c < kColumns; ++c) {
        row[c].value = kinds[c];
    }
}

Planet::Tile Planet::get_random_tile(Tile::Value kind) {
    const UniformInt rows(0, kRows - 1);
    const UniformInt columns(0, kColumns - 1);
    for (;;) {
        int const row = rows(rng);
        int const column = columns(rng);
        Tile const& stored = tiles[row * kColumns + column];
        if (stored.value == kind) {
            return Tile{kind, column, stored.y, stored.sprite};
        }
    }
}

void Planet::pick_sprite(int x, int y, int variant) {
    Tile& here = tiles[index(x, y)];
    int const frame = frame_of(here.value, variant, [this, x, y](int dx, int dy) {
        return get_tile(x + dx, y + dy).value;
    });
    if (frame >= 0) {
        here.sprite = frame;
    }
}

void Planet::draw(Graphics& graphics, int x, int y) const {
    constexpr int kWallFrame = 100;
    int const width = static_cast<int>(kWidth);
    x %= width;
    if (x < 0) {
        x += width;
    }
    int const screen_width = graphics.width();
    int const screen_height = graphics.height();
    for (int r = y / kTileSize, screen_y = kTileSize * r - y; screen_y < screen_height;
         ++r, screen_y += kTileSize) {
        if (r < 0) {
            continue;
        }
        for (int c = x / kTileSize, screen_x = -(x % kTileSize); screen_x < screen_width;
             ++c, screen_x += kTileSize) {
            if (r >= kRows) {
                sprites.draw(graphics, kWallFrame, screen_x, screen_y);
                sprites.draw(graphics, 0, screen_x, screen_y);
                continue;
            }
            Tile const& stored = tiles[r * kColumns + (c & (kColumns - 1))];
            switch (stored.value) {
            case Tile::Empty:
                break;
            case Tile::Rock:
                sprites.draw(graphics, kWallFrame + stored.sprite % 4, screen_x, screen_y);
                sprites.draw(graphics, stored.sprite, screen_x, screen_y);
                break;
            default:
                sprites.draw(graphics, stored.sprite, screen_x, screen_y);
                break;
            }
        }
    }
    for (Item const& item : items) {
        item.draw(graphics, x, y);
        item.draw(graphics, x - width, y);
    }
}

Item Planet::take_item(double x, double y) {
    while (x < 0) {
        x += kWidth;
    }
    while (x >= kWidth) {
        x -= kWidth;
    }
    for (auto it = items.begin(); it != items.end(); ++it) {
        if (it->type == Item::Type::Crystal && it->rect().contains(x, y)) {
            Item taken = *it;
            items.erase(it);
            return taken;
        }
    }
    return Item(Item::Type::None, 0, 0, 0);
}
