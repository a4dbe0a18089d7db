// Plays the game with a seeded random player that presses random buttons on
// every screen for a stated time of game play, headless and as fast as the
// game runs, and watches the heap: it must not grow over the run beyond the
// planet that is current.
// Usage: soak [--seed N] [--seconds S] [--record FILE] [--draw] [--until-planet K]
#include "engine/FrameSource.h"
#include "engine/Game.h"
#include "engine/HeadlessDevices.h"
#include "engine/UniformInt.h"
#include "engine/UnsignedNumber.h"
#include "engine/Util.h"
#include "replay/ReplayRecorder.h"
#include "replay/ReplayWriter.h"
#include "screens/PlanetScreen.h"
#include "screens/ShipScreen.h"
#include "screens/TitleScreen.h"
#include "world/Planet.h"

#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer runtime's own count of live bytes. GCC's runtime exports it
// but ships no header for it, so it is declared here.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

namespace {

std::size_t live_heap() {
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes();
#else
    struct mallinfo2 const info = mallinfo2();
    return info.uordblks + info.hblkhd;
#endif
}

using Button = Input::Button;

// Random buttons and random frame lengths, from the monkey's own engine:
// it draws nothing from the game's.
class Monkey : public FrameSource {
public:
    Monkey(unsigned int seed, std::uint64_t limit) : engine(seed), limit(limit) {}

    bool next_frame(Input& input, unsigned int& elapsed) override {
        if (played >= limit) return false;
        elapsed = frame_length();
        played += elapsed;

        if (direction_left <= elapsed) {
            direction_left = static_cast<unsigned int>(draw(100, 1500));
            held.erase(Button::Left);
            held.erase(Button::Right);
            held.erase(Button::Up);
            held.erase(Button::Down);
            int const way = draw(0, 99);
            if (way < 35) held.insert(Button::Left);
            if (way >= 35 && way < 70) held.insert(Button::Right);
            if (draw(0, 99) < 15) held.insert(Button::Down);
            if (draw(0, 99) < 5) held.insert(Button::Up);
        } else {
            direction_left -= elapsed;
        }
        if (held.count(Button::A) != 0) {
            if (draw(0, 14) == 0) held.erase(Button::A);
        } else if (draw(0, 19) == 0) {
            held.insert(Button::A);
        }
        // Short presses of everything else; Start often enough to use the menu.
        for (Button const button : {Button::Start, Button::Select, Button::B, Button::X, Button::Y,
                                    Button::L, Button::R, Button::Fullscreen}) {
            int const odds = button == Button::Start        ? 300
                             : button == Button::Fullscreen ? 5000
                                                            : 600;
            if (held.count(button) != 0) {
                held.erase(button);
            } else if (draw(0, odds - 1) == 0) {
                held.insert(button);
            }
        }
        input.hold_only(held);
        return true;
    }

    std::uint64_t time_played() const { return played; }

private:
    int draw(int low, int high) { return UniformInt(low, high)(engine); }

    // Mostly the frames of a 60 Hz display, some short or empty ones, and now
    // and then a stall, up to several seconds.
    unsigned int frame_length() {
        int const kind = draw(0, 999);
        if (kind < 800) return 16 + static_cast<unsigned int>(draw(0, 1));
        if (kind < 950) return static_cast<unsigned int>(draw(0, 64));
        if (kind < 998) return static_cast<unsigned int>(draw(65, 300));
        return static_cast<unsigned int>(draw(301, 5000));
    }

    std::mt19937 engine;
    std::uint64_t limit;
    std::uint64_t played = 0;
    unsigned int direction_left = 0;
    Input::ButtonSet held;
};

// The heap may differ by this much from one planet to the next (their items
// and creatures differ), and grow by this much while one screen is current
// (caches of images and sounds filling on first use, and the window's
// picture, which full-screen makes larger: 3.5 MB at 1024 x 896), besides
// the work beside the frames: the next planet's scan holds the planet it
// keeps and the one it builds (4 MB each) with their routes, and the chart
// its atlas. How far that work has got when the heap is measured depends on
// the machine, so all of it is allowed for.
constexpr std::size_t kPlanetSlack = 24u << 20;
constexpr std::size_t kBackgroundSlack = 2 * sizeof(Planet) + (8u << 20);
constexpr std::size_t kScreenSlack = (8u << 20) + kBackgroundSlack;
// A screen's heap is first measured this long after it became current.
constexpr std::uint64_t kSettleTime = 10000;

}  // namespace

int main(int argc, char** argv) {
    // A map or a recording that cannot be written is said, as the game says it.
    Util::let_writes_fail();
    std::uint64_t seed = 1;
    std::uint64_t seconds = 300;
    std::uint64_t until_planet = 0;
    std::string record;
    bool draw = false;
    for (int i = 1; i < argc; ++i) {
        std::string const option = argv[i];
        bool const has_value = i + 1 < argc;
        bool ok = true;
        if (option == "--seed" && has_value) {
            ok = parse_unsigned(argv[++i], 0, UINT32_MAX, seed).empty();
        } else if (option == "--seconds" && has_value) {
            ok = parse_unsigned(argv[++i], 0, 1000000000, seconds).empty();
        } else if (option == "--until-planet" && has_value) {
            ok = parse_unsigned(argv[++i], 0, 1000000, until_planet).empty();
        } else if (option == "--record" && has_value) {
            record = argv[++i];
        } else if (option == "--draw") {
            draw = true;
        } else {
            ok = false;
        }
        if (!ok) {
            std::fprintf(stderr,
                         "usage: soak [--seed N] [--seconds S] [--record FILE] [--draw] "
                         "[--until-planet K]\n");
            return 2;
        }
    }

    HeadlessDevices::choose_drivers();
    Game::Config config;
    config.graphics = HeadlessDevices::graphics("Quelvane");
    Game game(config);

    ReplayWriter writer;
    auto const game_seed = static_cast<unsigned int>(seed);
    if (!record.empty() && !writer.open(record, game_seed)) {
        std::fprintf(stderr, "soak: cannot record: %s\n", writer.error().c_str());
        return 2;
    }
    Monkey monkey(game_seed, seconds * 1000);
    ReplayRecorder recorder(monkey, writer);
    game.set_frame_source(record.empty() ? static_cast<FrameSource*>(&monkey) : &recorder);
    game.set_drawing(draw);
    if (!game.start(new TitleScreen(game_seed))) return 1;

    unsigned long long frames = 0;
    unsigned long long titles = 1;
    unsigned long long ships = 0;
    unsigned long long planets = 0;
    Screen const* current = game.current_screen();
    std::uint64_t next_sample = kSettleTime;
    std::size_t screen_base = 0;
    std::size_t first_planet = 0;
    std::size_t worst_growth = 0;
    std::size_t worst_planet = 0;
    std::size_t peak = 0;
    std::uint64_t stop_at = UINT64_MAX;
    while (monkey.time_played() < stop_at && game.step()) {
        ++frames;
        std::uint64_t const now = monkey.time_played();
        if (game.current_screen() != current) {
            current = game.current_screen();
            next_sample = now + kSettleTime;
            screen_base = 0;
            if (dynamic_cast<PlanetScreen const*>(current) != nullptr) {
                ++planets;
                // A second on it, so that a recording shows the landing.
                if (planets == until_planet) stop_at = now + 1000;
            } else if (dynamic_cast<ShipScreen const*>(current) != nullptr) {
                ++ships;
            } else {
                ++titles;
            }
        }
        if (now >= next_sample) {
            std::size_t const heap = live_heap();
            if (heap > peak) peak = heap;
            if (screen_base == 0) {
                screen_base = heap;
                if (dynamic_cast<PlanetScreen const*>(current) != nullptr) {
                    if (first_planet == 0) first_planet = heap;
                    if (heap > first_planet && heap - first_planet > worst_planet) {
                        worst_planet = heap - first_planet;
                    }
                }
            } else if (heap > screen_base && heap - screen_base > worst_growth) {
                worst_growth = heap - screen_base;
            }
            next_sample = now + kSettleTime;
        }
    }
    if (!record.empty() && !writer.close()) {
        std::fprintf(stderr, "soak: cannot record: %s\n", writer.error().c_str());
        return 2;
    }

    int cleared = 0;
    int crystals = 0;
    if (auto const* planet = dynamic_cast<PlanetScreen const*>(game.current_screen())) {
        cleared = planet->get_game_state().planets_cleared;
        crystals = planet->get_game_state().crystals + planet->get_collected();
    } else if (auto const* ship = dynamic_cast<ShipScreen const*>(game.current_screen())) {
        cleared = ship->get_game_state().planets_cleared;
        crystals = ship->get_game_state().crystals;
    }
    std::printf(
        "soak: %.1f s of play in %llu frames; screens: %llu title, %llu ship, %llu planet; "
        "%d planets cleared, %d crystals\n",
        static_cast<double>(monkey.time_played()) / 1000.0, frames, titles, ships, planets, cleared,
        crystals);
    std::printf(
        "soak: heap peak %.1f MB, growth within a screen %.1f MB, between planets %.1f MB\n",
        static_cast<double>(peak) / 1048576.0, static_cast<double>(worst_growth) / 1048576.0,
        static_cast<double>(worst_planet) / 1048576.0);
    std::printf("digest: %s\n", game.digest().c_str());
    if (worst_growth > kScreenSlack || worst_planet > kPlanetSlack) {
        std::fprintf(stderr, "soak: the heap grew beyond the planet that is current\n");
        return 1;
    }
    return 0;
}
