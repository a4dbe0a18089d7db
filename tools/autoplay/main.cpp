// Plays whole games headlessly through the real game loop and proves that
// every planet can be finished.
// Usage: autoplay [--games N] [--planets P] [--seed S] [--frame-ms M | --jitter]
//                 [--whole-route] [--explain-misses]
#include "Autoplayer.h"
#include "engine/Game.h"
#include "engine/HeadlessDevices.h"
#include "engine/UnsignedNumber.h"
#include "screens/TitleScreen.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// The values a run uses when the command line says nothing; parse overwrites just the ones it is
// given.
struct Options {
    int games = 1;
    int planets = 25;
    unsigned int seed = 1;
    unsigned int frame_ms = 16;
    bool jitter = false;
    bool whole_route = false;
    bool explain_misses = false;
};

// Fills options from left to right, so a repeated option keeps its last value. False means a
// missing value, an unknown name or a number out of range; options read before the mistake stay
// changed, so the caller must not play with them.
bool parse(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        std::string const name = argv[i];
        std::uint64_t value = 0;
        if (name == "--jitter") {
            options.jitter = true;
            continue;
        }
        if (name == "--whole-route") {
            options.whole_route = true;
            continue;
        }
        if (name == "--explain-misses") {
            options.explain_misses = true;
            continue;
        }
        // The flags have already continued, so whatever gets here needs a value. Checking before
        // the ++i below keeps the read inside argv: a trailing --games ends here.
        if (i + 1 >= argc) return false;
        char const* const text = argv[++i];
        // An empty string from parse_unsigned means success. A bad number makes its branch false,
        // and as no later name matches either, it falls through to the final else: --games 0 is
        // refused just like an unknown option.
        if (name == "--games" && parse_unsigned(text, 1, 100000, value).empty()) {
            options.games = static_cast<int>(value);
        } else if (name == "--planets" && parse_unsigned(text, 1, 10000, value).empty()) {
            options.planets = static_cast<int>(value);
        } else if (name == "--frame-ms" && parse_unsigned(text, 1, 64, value).empty()) {
            options.frame_ms = static_cast<unsigned int>(value);
        } else if (name == "--seed" && parse_unsigned(text, 0, UINT32_MAX, value).empty()) {
            options.seed = static_cast<unsigned int>(value);
        } else {
            return false;
        }
    }
    return true;
}

Game::Config headless_config() {
    HeadlessDevices::choose_drivers();
    // The bot reads no events, so an interrupt must end the program itself
    // rather than become a quit event that nobody sees.
    setenv("SDL_NO_SIGNAL_HANDLERS", "1", 0);
    // The final 0 of setenv leaves a value already in the environment as it is.
    Game::Config config;
    config.graphics = HeadlessDevices::graphics("Quelvane autoplay");
    return config;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parse(argc, argv, options)) {
        std::fprintf(stderr,
                     "usage: %s [--games N] [--planets P] [--seed S] [--frame-ms M | --jitter]\n"
                     "          [--whole-route] [--explain-misses]\n"
                     "  N and P are whole numbers from 1 up, S from 0 to 4294967295;\n"
                     "  game g plays the seed S + g - 1; every frame lasts M ms (1 to 64,\n"
                     "  16 by default), or 16 or 17 ms at random with --jitter; with\n"
                     "  --whole-route the bot collects every crystal its route counts; with\n"
                     "  --explain-misses each missed move is also told in full: the planet\n"
                     "  seed, the program, the body as it began, the frames it was flown\n"
                     "  with, and where the model's flight of those frames ends\n",
                     argc > 0 ? argv[0] : "autoplay");
        return 2;
    }

    int finished = 0;
    // The limits in parse keep this within a 32-bit int: at most 100000 * 10000 = 1000000000. It
    // counts planets asked for, so one that a game never gets to counts as unfinished.
    int const total = options.games * options.planets;
    for (int g = 0; g < options.games; ++g) {
        // Unsigned addition wraps round: with --seed 4294967295 the second game plays seed 0.
        unsigned int const seed = options.seed + static_cast<unsigned int>(g);
        Game game(headless_config());
        Autoplayer player(game, options.planets,
                          Autoplayer::Pace{options.frame_ms, options.jitter, seed},
                          options.whole_route, options.explain_misses);
        // The game gets the address of a local, so player has to outlive the stepping below.
        game.set_frame_source(&player);
        // Nobody watches: the screens play on undrawn, many times faster.
        game.set_drawing(false);
        // A failed start ends the whole run, with no total line even if earlier games were played.
        if (!game.start(new TitleScreen(seed))) {
            std::fprintf(stderr, "autoplay cannot open its window\n");
            return 1;
        }
        // Each planet's line as soon as it is left: a game of many planets
        // takes a long time.
        std::size_t told = 0;
        // Prints the visits added since the last call and counts the finished ones, so a planet
        // enters the total only by being told. With told at 3 and 5 visits it prints indexes 3 and
        // 4, then leaves told at 5.
        auto const tell = [&] {
            for (; told < player.visits().size(); ++told) {
                Autoplayer::Visit const& visit = player.visits()[told];
                std::printf(
                    "game %d seed %u planet %d %-12s (planet seed %u) quota %d required %d "
                    "reachable %d route %d collected %d missed %d time %.1f s%s%s\n",
                    g + 1, seed, visit.number, visit.name.c_str(), visit.seed, visit.quota,
                    visit.required, visit.reachable, visit.route, visit.collected, visit.missed,
                    visit.time / 1000.0,
                    visit.finished ? "" : " NOT FINISHED: ", visit.trouble.c_str());
                // Output to a pipe or file is buffered in blocks, which would hold the line back.
                std::fflush(stdout);
                finished += visit.finished ? 1 : 0;
            }
        };
        while (game.step()) tell();
        // The loop skips tell when step returns false, so a visit added during that last step is
        // printed and counted here.
        tell();
    }
    std::printf("finished %d of %d planets\n", finished, total);
    // Scripts can rely on the status: 0 only if every planet asked for was finished, 1 otherwise,
    // while 2 is kept for a bad command line.
    return finished == total ? 0 : 1;
}
