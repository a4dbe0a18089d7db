// Draws the whole of one planet as a 1024 x 256 PNG, one pixel per tile, with
// the route the planet screen sets its quota by (from the landing place), and
// prints its lore and crystal counts. Usage:
//   planet-map SEED [OUTPUT.png] [--from COLUMN,ROW --power N]
// With --from and --power it also prints how many crystals a player standing
// on the top of tile (COLUMN, ROW) with N jetpack charges left can still
// collect: what the planet screen asks before it refuses to call the ship.
#include "engine/Graphics.h"
#include "engine/UnsignedNumber.h"
#include "engine/Util.h"
#include "routes/SimulatedRoute.h"
#include "screens/PlanetScreen.h"
#include "world/Planet.h"

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// Generates the planet of a seed and paints it in layers: tiles, items, places on the route, then
// the crystals the route lists, so a later layer covers an earlier one on the same pixel. The
// command line is checked in full before that, by functions that hand back a message, empty on
// success. The image is saved before the figures are printed, so a failed save gives an error and
// no figures.
std::uint32_t colour_of(Planet::Tile::Value value) {
    switch (value) {
    case Planet::Tile::Empty:
        return 0x101830FF;
    case Planet::Tile::Rock:
        return 0x7A5A3CFF;
    case Planet::Tile::Cave:
        return 0x2E2A2AFF;
    case Planet::Tile::Surface:
        return 0x4CB04CFF;
    default:
        // Magenta marks a tile value outside the four above; kCollectedColour is close to it, with
        // green 0x40 instead of 0.
        return 0xFF00FFFF;
    }
}

// The digits are red, green, blue, alpha, as the surface's RGBA8888 format packs them: 0x40F0FFFF
// is red 0x40, green 0xF0, blue 0xFF, opaque. Another surface format would need other constants.
constexpr std::uint32_t kCrystalColour = 0x40F0FFFF;
constexpr std::uint32_t kCeilingColour = 0xFFC020FF;
constexpr std::uint32_t kRouteColour = 0xF0F0F0FF;
constexpr std::uint32_t kBoostColour = 0xFF3030FF;
constexpr std::uint32_t kCollectedColour = 0xFF40FFFF;

bool parse_seed(char const* text, unsigned int& seed) {
    std::uint64_t value = 0;
    // `seed` is written only on success, and the upper bound makes the cast below lossless.
    if (!parse_unsigned(text, 0, UINT32_MAX, value).empty()) return false;
    seed = static_cast<unsigned int>(value);
    return true;
}

// COLUMN,ROW of a tile on the planet; an empty string, or what is wrong.
std::string parse_place(std::string const& text, SimulatedRoute::Place& place) {
    // Splits at the first comma: "12,34" gives column 12 and row 34, while "12,3,4" hands "3,4" to
    // the row's parser.
    std::size_t const comma = text.find(',');
    if (comma == std::string::npos) return "takes COLUMN,ROW";
    std::uint64_t column = 0;
    std::uint64_t row = 0;
    std::string wrong = parse_unsigned(text.substr(0, comma), 0, Planet::kColumns - 1, column);
    if (!wrong.empty()) return "COLUMN " + wrong;
    wrong = parse_unsigned(text.substr(comma + 1), 0, Planet::kRows - 1, row);
    if (!wrong.empty()) return "ROW " + wrong;
    place = {static_cast<int>(column), static_cast<int>(row)};
    return "";
}

struct Options {
    unsigned int seed = 0;
    std::string output;
    std::optional<SimulatedRoute::Place> from;
    std::optional<int> power;
    bool help = false;
};

std::string usage(char const* program) {
    return std::string("usage: ") + program +
           " SEED [OUTPUT.png] [--from COLUMN,ROW --power N]\n"
           "  SEED is a whole number from 0 to 4294967295; OUTPUT.png is planet-SEED.png\n"
           "  unless given. With --from and --power, also how many crystals a player\n"
           "  standing on the top of that tile with N jetpack charges (0 to " +
           std::to_string(PlanetScreen::kPower) + ") can still collect.\n";
}

// Reads the command line into `options`; on a mistake, what to say about it.
std::string read_options(int argc, char** argv, Options& options) {
    char const* program = argc > 0 ? argv[0] : "planet-map";
    std::vector<char const*> positional;
    for (int i = 1; i < argc; ++i) {
        std::string const arg = argv[i];
        if (arg == "--help") {
            options.help = true;
            return "";
        }
        if (arg == "--from" || arg == "--power") {
            if (i + 1 == argc) return "planet-map: " + arg + " needs a value\n";
            char const* value = argv[++i];
            if (arg == "--from") {
                SimulatedRoute::Place place;
                std::string const wrong = parse_place(value, place);
                if (!wrong.empty()) {
                    return "planet-map: --from " + wrong + ", not '" + value + "'\n";
                }
                options.from = place;
            } else {
                std::uint64_t charges = 0;
                std::string const wrong = parse_unsigned(value, 0, PlanetScreen::kPower, charges);
                if (!wrong.empty()) {
                    return "planet-map: --power " + wrong + ", not '" + value + "'\n";
                }
                options.power = static_cast<int>(charges);
            }
        } else if (arg.rfind("--", 0) == 0) {
            return "planet-map: unknown option " + arg + "\n";
        } else {
            positional.push_back(argv[i]);
        }
    }
    if (positional.empty() || positional.size() > 2 || !parse_seed(positional[0], options.seed)) {
        return usage(program);
    }
    if (options.from.has_value() != options.power.has_value()) {
        return "planet-map: --from and --power go together\n";
    }
    options.output =
        positional.size() == 2 ? positional[1] : "planet-" + std::to_string(options.seed) + ".png";
    return "";
}

}  // namespace

int main(int argc, char** argv) {
    // A map or a recording that cannot be written is said, as the game says it.
    Util::let_writes_fail();
    Options options;
    std::string const mistake = read_options(argc, argv, options);
    if (!mistake.empty()) {
        std::fputs(mistake.c_str(), stderr);
        return 2;
    }
    if (options.help) {
        std::fputs(usage(argc > 0 ? argv[0] : "planet-map").c_str(), stdout);
        return 0;
    }
    unsigned int const seed = options.seed;
    std::string const& output = options.output;

    auto const planet = std::make_unique<Planet>(seed, Planet::kBuilt);

    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, Planet::kColumns, Planet::kRows, 32,
                                                          SDL_PIXELFORMAT_RGBA8888);
    if (surface == nullptr) {
        std::fprintf(stderr, "Unable to create the map: %s\n", SDL_GetError());
        return 1;
    }
    auto put = [surface](int x, int y, std::uint32_t colour) {
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(surface->pixels) +
                                                     y * surface->pitch);
        row[x] = colour;
    };
    for (int y = 0; y < Planet::kRows; ++y) {
        for (int x = 0; x < Planet::kColumns; ++x) {
            put(x, y, colour_of(planet->get_tile(x, y).value));
        }
    }
    // An item stands in the cell whose bottom edge is its y.
    for (Item const& item : planet->items) {
        int const column = static_cast<int>(item.x) / Planet::kTileSize;
        int const row = static_cast<int>(item.y) / Planet::kTileSize - 1;
        put(column, row, item.type == Item::Type::Crystal ? kCrystalColour : kCeilingColour);
    }
    // The route is drawn on the open tiles its player stands in.
    SimulatedRoute const route(*planet, Place::landing_place(*planet), {});
    put(route.start().column, std::max(route.start().row - 1, 0), kRouteColour);
    for (SimulatedRoute::Step const& step : route.steps()) {
        std::uint32_t const colour = step.boosts > 0 ? kBoostColour : kRouteColour;
        put(step.to.column, std::max(step.to.row - 1, 0), colour);
        if (step.boosts > 0) put(step.from.column, std::max(step.from.row - 1, 0), colour);
    }
    for (SimulatedRoute::Place const& crystal : route.crystals()) {
        put(crystal.column, crystal.row, kCollectedColour);
    }
    std::string const failure = Graphics::save_png(surface, output);
    SDL_FreeSurface(surface);
    if (!failure.empty()) {
        std::fprintf(stderr, "Unable to write %s: %s\n", output.c_str(), failure.c_str());
        return 1;
    }

    int crystals = 0;
    for (Item const& item : planet->items) {
        crystals += item.type == Item::Type::Crystal;
    }
    std::printf("name:           %s\n", planet->name.c_str());
    std::printf("radius:         %.3f\n", planet->radius);
    std::printf("mass:           %.6g\n", planet->mass);
    std::printf("gravity factor: %.7g\n", planet->gravity());
    std::printf("crystals: %d\n", crystals);
    std::printf("reachable_crystals: %d\n", route.count());
    std::printf("route boosts:   %d\n", route.boosts());
    std::printf("ceiling items:  %d\n", static_cast<int>(planet->items.size()) - crystals);
    std::printf("map:            %s\n", output.c_str());
    if (options.from) {
        std::printf("reachable_from_here: %d\n",
                    PlanetScreen::reachable_from(*planet, *options.from, *options.power));
    }
    return 0;
}
