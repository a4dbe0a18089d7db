/*
 * Checks planet generation from two sides: rules that the finished planets of the tested seeds
 * must satisfy, and a step-by-step rebuild that must agree with them in kinds, frames, items and
 * draws. Finished planets come from a cache shared between tests, so they are only read; a test
 * that changes a planet or advances its engine makes its own. The rebuild copies the engine as it
 * stands after the lore, lays the noise ground, smooths and opens the caves in a fixed order, and
 * then rolls items and frames. Fixed counts and hashes pin two seeds.
 */
#include "engine/UniformInt.h"
#include "world/Planet.h"

#include <gtest/gtest.h>
#include <stb/stb_perlin.h>

#include <cstdint>
#include <map>
#include <memory>
#include <random>
#include <utility>
#include <vector>

using Kind = Planet::Tile::Value;

namespace {

std::unique_ptr<Planet> generated(unsigned int seed) {
    return std::make_unique<Planet>(seed, Planet::kBuilt);
}

// Generation is the slow part of these tests, so each seed is built once.
Planet const& planet_of(unsigned int seed) {
    // The map owns the planets until the program ends, and each sits behind its own pointer, so a
    // reference handed out earlier stays valid when another seed is added.
    static std::map<unsigned int, std::unique_ptr<Planet>> cache;
    auto& slot = cache[seed];
    if (!slot) {
        slot = generated(seed);
    }
    return *slot;
}

// FNV-1a over every tile's kind and frame and every item, in order.
std::uint64_t fingerprint(Planet const& planet) {
    std::uint64_t hash = 14695981039346656037ull;
    auto const mix = [&hash](std::int64_t value) {
        hash = (hash ^ static_cast<std::uint64_t>(value)) * 1099511628211ull;
    };
    for (int r = 0; r < Planet::kRows; ++r) {
        for (int c = 0; c < Planet::kColumns; ++c) {
            const Planet::Tile t = planet.get_tile(c, r);
            mix(t.value);
            mix(t.sprite);
        }
    }
    for (Item const& item : planet.items) {
        mix(static_cast<int>(item.type));
        // An item stands at the middle of its tile, so x is already whole: column 0 gives 8 and
        // mixes in 16. The cast drops no fraction, and neither does the one for y, which is a
        // multiple of 16.
        mix(static_cast<std::int64_t>(item.x * 2));
        mix(static_cast<std::int64_t>(item.y));
        mix(item.variant);
    }
    return hash;
}

class Generation : public testing::TestWithParam<unsigned int> {
protected:
    Planet const& planet() const { return planet_of(GetParam()); }
};

}  // namespace

TEST_P(Generation, EveryTileKnowsItsPlaceAndOnlyGeneratedKindsOccur) {
    for (int r = 0; r < Planet::kRows; ++r) {
        for (int c = 0; c < Planet::kColumns; ++c) {
            const Planet::Tile t = planet().get_tile(c, r);
            ASSERT_EQ(t.x, c);
            ASSERT_EQ(t.y, r);
            ASSERT_NE(t.value, Kind::Block) << c << "," << r;
            // This bound leans on the numeric order of the enumerators: a kind whose value lies
            // above Surface fails here if generation ever lays it.
            ASSERT_LE(t.value, Kind::Surface) << c << "," << r;
            if (t.value == Kind::Empty) {
                ASSERT_EQ(t.sprite, 0) << c << "," << r;
            }
        }
    }
}

// Row 64 is the last one sure to be sky, because the ground height is 64 plus a noise term that is
// never negative, and ground begins one row below that height.
TEST_P(Generation, SkyAboveAndRockAtTheBottomOfEveryColumn) {
    for (int c = 0; c < Planet::kColumns; ++c) {
        for (int r = 0; r <= 64; ++r) {
            ASSERT_EQ(planet().get_tile(c, r).value, Kind::Empty) << c << "," << r;
        }
        ASSERT_EQ(planet().get_tile(c, 255).value, Kind::Rock) << c;
    }
}

TEST_P(Generation, TheFirstGroundOfAColumnIsSurfaceExactlyWhenSkyLiesOnIt) {
    int surfaces = 0;
    for (int c = 0; c < Planet::kColumns; ++c) {
        int r = 0;
        // The walk ends even in a column without ground, since get_tile() answers Rock below the
        // last row. Caves are not solid, so it passes through them as well as through sky.
        while (!Planet::solid(planet().get_tile(c, r).value)) {
            ++r;
        }
        const Kind above = planet().get_tile(c, r - 1).value;
        const Kind first = planet().get_tile(c, r).value;
        // What lies above the first solid tile is either sky or a cave too deep to be opened.
        // Three caves over rock all become sky and the rock turns into Surface; of six caves two
        // remain, and the rock stays Rock.
        EXPECT_EQ(first, above == Kind::Empty ? Kind::Surface : Kind::Rock) << c;
        surfaces += first == Kind::Surface;
        for (int below = r + 1; below < Planet::kRows; ++below) {
            ASSERT_NE(planet().get_tile(c, below).value, Kind::Surface) << c << "," << below;
        }
    }
    // Most columns are open to the sky; a few end in deep cave mouths.
    EXPECT_GT(surfaces, Planet::kColumns / 2);
}

TEST_P(Generation, ItemsLieInCavesInPlacementOrder) {
    ASSERT_FALSE(planet().items.empty());
    // Items come row by row and by column within a row. An item's y is at least 16, so the first
    // one passes against these starting values.
    double previous_y = 0;
    double previous_x = -1;
    int crystals = 0;
    for (Item const& item : planet().items) {
        EXPECT_TRUE(item.y > previous_y || (item.y == previous_y && item.x > previous_x));
        previous_y = item.y;
        previous_x = item.x;
        // Undoes the placement, where x is the middle of the tile and y its bottom edge. Column 3,
        // row 100 gives x = 56 and y = 1616; back again, 56 / 16 = 3 and 1616 / 16 - 1 = 100.
        int const c = static_cast<int>(item.x) / 16;
        int const r = static_cast<int>(item.y) / 16 - 1;
        EXPECT_EQ(item.x, (c + 0.5) * 16);
        EXPECT_EQ(item.y, (r + 1) * 16.0);
        EXPECT_TRUE(item.variant == 0 || item.variant == 1);
        EXPECT_EQ(planet().get_tile(c, r).value, Kind::Cave);
        const Kind above = planet().get_tile(c, r - 1).value;
        // Rock above decides first: a cave tile with rock both above and below can hold a Ceiling
        // item but not a Crystal.
        if (item.type == Item::Type::Ceiling) {
            EXPECT_EQ(above, Kind::Rock) << c << "," << r;
        } else {
            ASSERT_EQ(item.type, Item::Type::Crystal);
            ++crystals;
            EXPECT_NE(above, Kind::Rock) << c << "," << r;
            EXPECT_EQ(planet().get_tile(c, r + 1).value, Kind::Rock) << c << "," << r;
        }
    }
    EXPECT_GT(crystals, 0);
}

TEST_P(Generation, EveryFrameMatchesTheFinishedTerrain) {
    // pick_sprite() writes to the planet, so it works on a copy and the cached one stays as
    // generated.
    auto copy = std::make_unique<Planet>(planet());
    for (int r = 0; r < Planet::kRows; ++r) {
        for (int c = 0; c < Planet::kColumns; ++c) {
            int const sprite = planet().get_tile(c, r).sprite;
            // The offsets that encode the surroundings are multiples of 4, so the remainder gives
            // back the variant that was rolled. Frame 37 is variant 1 plus 4 for solid sides plus
            // 32 for solid above and below. Picking again must give the same frame, which fails if
            // a neighbour changed after the frame was chosen.
            copy->pick_sprite(c, r, sprite % 4);
            ASSERT_EQ(copy->get_tile(c, r).sprite, sprite) << c << "," << r;
        }
    }
}

TEST_P(Generation, TheSameSeedMakesTheSamePlanet) {
    auto again = generated(GetParam());
    for (int r = 0; r < Planet::kRows; ++r) {
        for (int c = 0; c < Planet::kColumns; ++c) {
            const Planet::Tile a = planet().get_tile(c, r);
            const Planet::Tile b = again->get_tile(c, r);
            ASSERT_EQ(a.value, b.value) << c << "," << r;
            ASSERT_EQ(a.sprite, b.sprite) << c << "," << r;
        }
    }
    ASSERT_EQ(again->items.size(), planet().items.size());
    for (std::size_t i = 0; i < again->items.size(); ++i) {
        EXPECT_EQ(again->items[i].type, planet().items[i].type);
        EXPECT_EQ(again->items[i].x, planet().items[i].x);
        EXPECT_EQ(again->items[i].y, planet().items[i].y);
        EXPECT_EQ(again->items[i].variant, planet().items[i].variant);
    }
    // Equal engines mean equally many draws, which catches an extra draw that left no trace in
    // tiles or items.
    EXPECT_TRUE(again->rng == planet().rng);
}

// The last seed is beyond the range of a signed 32-bit int, so it would show a seed being narrowed
// on the way.
INSTANTIATE_TEST_SUITE_P(Seeds, Generation, testing::Values(1u, 7u, 123456u, 4000000000u));

TEST(GenerationDraws, TerrainDependsOnlyOnTheEngineAfterTheLore) {
    auto skipped = std::make_unique<Planet>(7u);
    // Puts the engine where the lore would leave it without creating the lore. The match needs the
    // lore to take exactly five outputs; if it starts drawing more or fewer, this number has to
    // follow.
    skipped->rng.discard(5);
    skipped->generate();
    Planet const& reference = planet_of(7u);
    for (int r = 0; r < Planet::kRows; ++r) {
        for (int c = 0; c < Planet::kColumns; ++c) {
            ASSERT_EQ(skipped->get_tile(c, r).value, reference.get_tile(c, r).value);
        }
    }
}

// Generation runs its steps fused in one sweep. Here a plain grid goes through
// the steps one at a time, written out afresh from the rules: the noise ground,
// two cave smoothings, the peaks, the cave mouths, then items and frames with
// their rolls. The planet's own public steps run alongside on the same grid.
namespace {

// Holds only kinds, row by row, and answers outside the grid as the planet does: sky above, rock
// below, columns wrapping. The steps change the grid in place and build on one another, and
// frame() is meaningful only after the last of them.
class ReferenceGrid {
public:
    Kind at(int c, int r) const {
        if (r < 0) {
            return Kind::Empty;
        }
        if (r >= Planet::kRows) {
            return Kind::Rock;
        }
        // The remainder of a negative number is negative in C++, hence the second reduction: -1
        // becomes -1 + 1024 = 1023.
        int const column = ((c % Planet::kColumns) + Planet::kColumns) % Planet::kColumns;
        return kinds[r * Planet::kColumns + column];
    }
    void set(int c, int r, Kind kind) { kinds[r * Planet::kColumns + c] = kind; }

    void smooth_caves() {
        // Results are gathered first and written after the sweep, so every count sees the grid as
        // it was before this smoothing. Writing at once would let earlier tiles sway later ones.
        std::vector<std::pair<int, Kind>> marks;
        for (int r = 0; r < Planet::kRows - 1; ++r) {
            for (int c = 0; c < Planet::kColumns; ++c) {
                if (at(c, r) != Kind::Rock && at(c, r) != Kind::Cave) {
                    continue;
                }
                int rock = 0;
                for (int dr = -1; dr <= 1; ++dr) {
                    for (int dc = -1; dc <= 1; ++dc) {
                        rock += r + dr >= 0 && at(c + dc, r + dr) == Kind::Rock;
                    }
                }
                // The count covers the tile itself, so a rock with three open neighbours has 9 - 3
                // = 6 and stays, while a fourth makes it a cave. A cave with six rocks around it
                // fills in. Sky is skipped above and never fills.
                marks.emplace_back(r * Planet::kColumns + c, rock >= 6 ? Kind::Rock : Kind::Cave);
            }
        }
        for (auto const& [i, kind] : marks) {
            kinds[i] = kind;
        }
    }

    void smooth_peaks() {
        for (int r = 0; r < Planet::kRows - 1; ++r) {
            for (int c = 0; c < Planet::kColumns; ++c) {
                // Writing in place is harmless here: a tile is cleared only when both neighbours
                // are already Empty, so clearing it cannot alter the outcome for another cave
                // tile.
                if (at(c, r) == Kind::Cave && at(c - 1, r) == Kind::Empty &&
                    at(c + 1, r) == Kind::Empty) {
                    set(c, r, Kind::Empty);
                }
            }
        }
    }

    void open_mouths() {
        for (int c = 0; c < Planet::kColumns; ++c) {
            int caves = 0;
            for (int r = 0; r < Planet::kRows; ++r) {
                const Kind kind = at(c, r);
                if (kind == Kind::Cave) {
                    if (++caves <= 4) {
                        set(c, r, Kind::Empty);
                    }
                } else if (kind == Kind::Rock) {
                    // Reads the tile above after it may have been opened, so rock under a cleared
                    // cave becomes Surface.
                    if (r == 0 || at(c, r - 1) == Kind::Empty) {
                        set(c, r, Kind::Surface);
                    }
                    // Caves under the first rock are closed off from the sky and stay as they are.
                    break;
                }
            }
        }
    }

    // Adds the variant v, 0 to 3, to an offset for the surroundings. Surface takes frames 0 to 15,
    // Rock 16 to 79 and Cave 80 to 123, so the ranges do not overlap.
    int frame(int c, int r, int v) const {
        auto const solid = [](Kind k) {
            return k == Kind::Rock || k == Kind::Block || k == Kind::Surface;
        };
        auto const sides = [](bool left, bool right) {
            return left && right ? 4 : left ? 8 : right ? 0 : 12;
        };
        switch (at(c, r)) {
        case Kind::Surface:
            return v + sides(solid(at(c - 1, r)), solid(at(c + 1, r)));
        case Kind::Rock: {
            bool const above = solid(at(c, r - 1));
            bool const below = solid(at(c, r + 1));
            int const vertical = !above && below ? 16 : above && below ? 32 : above ? 48 : 64;
            return v + sides(solid(at(c - 1, r)), solid(at(c + 1, r))) + vertical;
        }
        case Kind::Cave: {
            // For a cave any neighbour but sky counts, other caves included; Surface and Rock ask
            // for solid ones instead.
            bool const l = at(c - 1, r) != Kind::Empty;
            bool const rt = at(c + 1, r) != Kind::Empty;
            bool const u = at(c, r - 1) != Kind::Empty;
            if (l && rt && u) {
                bool const ul = at(c - 1, r - 1) != Kind::Empty;
                bool const ur = at(c + 1, r - 1) != Kind::Empty;
                // With both upper corners filled, 100 is just 80 + 4 + 16 from the general formula
                // below. The other three cases continue after 111, the highest frame that formula
                // gives.
                return v + (ul && ur ? 100 : ul ? 120 : ur ? 112 : 116);
            }
            return v + 80 + sides(l, rt) + (u ? 16 : 0);
        }
        default:
            return 0;
        }
    }

    std::vector<Kind> kinds = std::vector<Kind>(Planet::kColumns * Planet::kRows, Kind::Empty);
};

// A failed ASSERT leaves only this helper, so the calling test goes on to compare the later steps.
void expect_same_kinds(ReferenceGrid const& reference, Planet const& planet, char const* step) {
    for (int r = 0; r < Planet::kRows; ++r) {
        for (int c = 0; c < Planet::kColumns; ++c) {
            ASSERT_EQ(planet.get_tile(c, r).value, reference.at(c, r))
                << step << " at " << c << "," << r;
        }
    }
}

}  // namespace

TEST_P(Generation, TheSweepMatchesTheStepsOneByOne) {
    auto steps = std::make_unique<Planet>(GetParam());
    steps->generate_lore();
    std::mt19937 rng = steps->rng;
    // The first draw after the lore. Drawing a double and then narrowing it matters: a float
    // distribution would use fewer engine outputs and shift every roll that follows.
    float const z = static_cast<float>(std::uniform_real_distribution<double>(0.0, 256.0)(rng));

    ReferenceGrid reference;
    for (int c = 0; c < Planet::kColumns; ++c) {
        int const s = static_cast<int>(
                          stb_perlin_turbulence_noise3(c / 128.0f, 0.0f, z, 2.0f, 0.5f, 6) * 64) +
                      64;
        for (int r = 0; r < Planet::kRows - 1; ++r) {
            Kind kind = Kind::Empty;
            if (r > s) {
                float const n =
                    stb_perlin_ridge_noise3(c / 64.0f, r / 16.0f, z, 4.0f, 0.5f, 1.0f, 4);
                // The threshold sinks with depth, so caves grow more common. With s = 96 it is
                // about 0.649 in row 97 and 0.551 in row 254. Here s is below r, at most 254, so
                // the divisor cannot reach zero.
                float const t = static_cast<float>(0.65 - ((r - s) * 0.1) / (256 - s));
                kind = n > t ? Kind::Cave : Kind::Rock;
            }
            reference.set(c, r, kind);
        }
        reference.set(c, Planet::kRows - 1, Kind::Rock);
    }
    for (int r = 0; r < Planet::kRows; ++r) {
        for (int c = 0; c < Planet::kColumns; ++c) {
            steps->set_tile(c, r, reference.at(c, r));
        }
    }

    reference.smooth_caves();
    steps->smooth_caves();
    expect_same_kinds(reference, *steps, "first smoothing");
    reference.smooth_caves();
    steps->smooth_caves();
    expect_same_kinds(reference, *steps, "second smoothing");
    reference.smooth_peaks();
    steps->smooth_peaks();
    expect_same_kinds(reference, *steps, "peaks");
    reference.open_mouths();
    // The finished planet made its ground from its own noise, so this also checks the noise, which
    // the comparisons above take from the reference.
    expect_same_kinds(reference, planet(), "cave mouths");

    const UniformInt roll(0, 99);
    std::vector<Item> items;
    for (int r = 0; r < Planet::kRows; ++r) {
        for (int c = 0; c < Planet::kColumns; ++c) {
            double const x = (c + 0.5) * 16;
            double const y = (r + 1) * 16.0;
            if (reference.at(c, r) == Kind::Cave) {
                if (r >= 1 && reference.at(c, r - 1) == Kind::Rock) {
                    // The second roll happens only on a hit, so a cave tile costs one to three
                    // rolls with the variant below. A tile under rock that misses gets no chance
                    // at a Crystal.
                    if (roll(rng) < 10) {
                        items.emplace_back(Item::Type::Ceiling, x, y, roll(rng) % 2);
                    }
                } else if (r == Planet::kRows - 1 || reference.at(c, r + 1) == Kind::Rock) {
                    if (roll(rng) < 2) {
                        items.emplace_back(Item::Type::Crystal, x, y, roll(rng) % 2);
                    }
                }
            }
            // Rolled for sky too, although its frame is 0 whatever the variant; skipping it would
            // put the engines out of step.
            int const variant = roll(rng) % 4;
            ASSERT_EQ(planet().get_tile(c, r).sprite, reference.frame(c, r, variant))
                << c << "," << r;
        }
    }
    ASSERT_EQ(planet().items.size(), items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(planet().items[i].type, items[i].type) << i;
        EXPECT_EQ(planet().items[i].x, items[i].x) << i;
        EXPECT_EQ(planet().items[i].y, items[i].y) << i;
        EXPECT_EQ(planet().items[i].variant, items[i].variant) << i;
    }
    EXPECT_TRUE(planet().rng == rng);
}

// Pins the planets of seeds 1 and 123456, so that any change in the order of
// draws, the noise arguments or the reductions shows up here.
TEST(GenerationDraws, PinnedSeedsKeepTheirShape) {
    Planet const& planet = planet_of(1u);
    std::map<Kind, int> kinds;
    for (int r = 0; r < Planet::kRows; ++r) {
        for (int c = 0; c < Planet::kColumns; ++c) {
            ++kinds[planet.get_tile(c, r).value];
        }
    }
    // The four counts add up to 262144, the whole grid of 1024 x 256. A column has at most one
    // Surface tile, so 916 leaves 108 columns whose first rock lies under a cave.
    EXPECT_EQ(kinds[Kind::Empty], 93709);
    EXPECT_EQ(kinds[Kind::Rock], 118746);
    EXPECT_EQ(kinds[Kind::Cave], 48773);
    EXPECT_EQ(kinds[Kind::Surface], 916);
    int crystals = 0;
    for (Item const& item : planet.items) {
        crystals += item.type == Item::Type::Crystal;
    }
    EXPECT_EQ(planet.items.size(), 913u);
    EXPECT_EQ(crystals, 164);
    EXPECT_EQ(fingerprint(planet), 11362941888838301625ull);
    EXPECT_EQ(fingerprint(planet_of(123456u)), 12834568657964107882ull);
}

TEST(GenerationDraws, RandomTileDrawsTheRowThenTheColumnUntilTheKindMatches) {
    auto planet = generated(123456u);
    for (int i = 0; i < 50; ++i) {
        // Copied before the call, which advances the planet's own engine. Replaying the rejected
        // draws on the copy must lead to the same tile and the same engine state.
        std::mt19937 reference = planet->rng;
        int row = 0;
        int column = 0;
        do {
            row = UniformInt(0, 255)(reference);
            column = UniformInt(0, 1023)(reference);
        } while (planet->get_tile(column, row).value != Kind::Cave);

        const Planet::Tile t = planet->get_random_tile(Kind::Cave);
        EXPECT_EQ(t.value, Kind::Cave);
        EXPECT_EQ(t.x, column);
        EXPECT_EQ(t.y, row);
        EXPECT_EQ(t.sprite, planet->get_tile(column, row).sprite);
        EXPECT_TRUE(planet->rng == reference);
    }
}
