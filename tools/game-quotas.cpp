// The quota of every planet of whole games, as the ship's scan chooses them:
// for each game seed, the ship is flown through its messages and warp, the
// scan is run for the value it leaves for the planet (with --candidates K,
// at most K candidates), and the planet screen built on its choice gives the
// quota; the game then goes on as if exactly the quota was collected. With
// --jobs J, J candidates are worked out at once and the rule takes them in
// order, so the choice is the same; each candidate the ship's scan routes is
// named on the error stream with the crystals its route collects (up to the
// ask).
// A scan's time is the processor time of one thread: with J, what one thread
// would have spent on those candidates.
//
//   game-quotas [--planets P] [--candidates K] [--jobs J] SEED...

#include "engine/Game.h"
#include "engine/HeadlessDevices.h"
#include "engine/UnsignedNumber.h"
#include "input_audio/Input.h"
#include "routes/PlanetScan.h"
#include "routes/ScanRule.h"
#include "screens/GameState.h"
#include "screens/PlanetScreen.h"
#include "screens/ShipScreen.h"

#include <time.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

struct Options {
    unsigned int planets = 25;
    unsigned int candidates = PlanetScan::kCandidates;
    unsigned int jobs = 1;
    std::vector<unsigned int> seeds;
};

bool parse(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        std::string const arg = argv[i];
        std::uint64_t value = 0;
        if ((arg == "--planets" || arg == "--candidates" || arg == "--jobs") && i + 1 < argc) {
            std::string const error = parse_unsigned(argv[++i], 1, 1000, value);
            if (!error.empty()) {
                std::fprintf(stderr, "%s %s: %s\n", arg.c_str(), argv[i], error.c_str());
                return false;
            }
            unsigned int& option = arg == "--planets"      ? options.planets
                                   : arg == "--candidates" ? options.candidates
                                                           : options.jobs;
            option = static_cast<unsigned int>(value);
        } else {
            std::string const error = parse_unsigned(arg, 0, UINT32_MAX, value);
            if (!error.empty()) {
                std::fprintf(stderr, "%s: %s\n", arg.c_str(), error.c_str());
                return false;
            }
            options.seeds.push_back(static_cast<unsigned int>(value));
        }
    }
    return !options.seeds.empty();
}

struct Visit {
    int ask = 0;
    int quota = 0;
    int candidate = 0;
    double scan_s = 0;
};

// The game state the ship leaves for its planet: every draw of its own made,
// every message read at once.
GameState fly_ship(Game& game, GameState const& state) {
    auto ship = std::make_unique<ShipScreen>(state);
    Input input;
    input.press(Input::Button::A);
    for (int frame = 0; frame < 100000 && ship->update(input, *game.get_audio(), 50); ++frame) {
    }
    // Its own scan stops with it; the one here may try other counts of candidates.
    return ship->get_game_state();
}

// The processor time of the calling thread, so a loaded machine does not
// count the time others took.
double thread_seconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

// The ship's choice, with `jobs` candidates routed at once; `scan_s` gets the
// time one thread would have spent.
PlanetScan::Choice scan(GameState const& landing, Options const& options, double& scan_s) {
    unsigned int const value = landing.next_planet_value();
    int const ask = landing.required_crystals();
    int const candidates = static_cast<int>(options.candidates);
    scan_s = 0;
    if (options.jobs <= 1) {
        double const begun = thread_seconds();
        PlanetScan::Choice choice = PlanetScan::choose(value, ask, landing.quota, candidates);
        scan_s = thread_seconds() - begun;
        return choice;
    }
    ScanRule rule(ask, landing.quota, candidates);
    PlanetScan::Choice best;
    while (rule.next() != ScanRule::kDone) {
        // In turn, several at once; the rest (rarely any) one by one.
        int const first = rule.next();
        int const batch =
            rule.in_order() ? std::min(static_cast<int>(options.jobs), candidates - first) : 1;
        std::vector<PlanetScan::Choice> tried(static_cast<std::size_t>(batch));
        std::vector<double> took(tried.size(), 0);
        std::vector<std::thread> threads;
        threads.reserve(tried.size());
        for (int i = 0; i < batch; ++i)
            threads.emplace_back([&, i] {
                double const begun = thread_seconds();
                PlanetScan::scan_candidate(value, ask, first + i, rule,
                                           tried[static_cast<std::size_t>(i)]);
                took[static_cast<std::size_t>(i)] = thread_seconds() - begun;
            });
        for (std::thread& thread : threads) thread.join();
        for (std::size_t i = 0; i < tried.size(); ++i) {
            scan_s += took[i];
            if (tried[i].routed) {
                std::fprintf(stderr, "  candidate %d: %d crystals, %.2f s\n", tried[i].candidate,
                             tried[i].route.count(), took[i]);
            }
            if (PlanetScan::keep(std::move(tried[i]), rule, best)) break;
        }
    }
    best.value = value;
    return best;
}

std::vector<Visit> play(Game& game, unsigned int seed, Options const& options) {
    std::vector<Visit> visits;
    GameState state(seed);
    for (unsigned int p = 0; p < options.planets; ++p) {
        GameState const landing = fly_ship(game, state);
        Visit visit;
        visit.ask = landing.required_crystals();
        PlanetScan::Choice choice = scan(landing, options, visit.scan_s);
        // A whole planet: on the heap.
        auto const planet = std::make_unique<PlanetScreen>(landing, std::move(choice));
        visit.quota = planet->get_quota();
        visit.candidate = planet->get_candidate();
        visits.push_back(visit);
        // Progress, for long scans: one line a planet on the error stream.
        std::fprintf(stderr,
                     "game %u planet %u: ask %d quota %d candidate %d scan %.2f s value %u\n", seed,
                     p + 1, visit.ask, visit.quota, visit.candidate, visit.scan_s,
                     landing.next_planet_value());
        state = planet->get_game_state();
        state.quota = visit.quota;
        state.planets_cleared += 1;
        state.crystals += visit.quota;
    }
    return visits;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parse(argc, argv, options)) {
        std::fprintf(stderr, "usage: %s [--planets P] [--candidates K] [--jobs J] SEED...\n",
                     argc > 0 ? argv[0] : "game-quotas");
        return 2;
    }
    HeadlessDevices::choose_drivers();
    Game::Config config;
    config.graphics = HeadlessDevices::graphics("Quelvane game-quotas");
    Game game(config);
    if (!game.start(nullptr)) {
        std::fprintf(stderr, "no headless devices\n");
        return 1;
    }
    std::vector<std::vector<Visit>> games;
    for (unsigned int const seed : options.seeds) games.push_back(play(game, seed, options));

    std::printf("candidates: %u\nplanet  ask", options.candidates);
    for (unsigned int const seed : options.seeds) std::printf(" %10u", seed);
    std::printf("   (quota/candidate taken)\n");
    for (unsigned int p = 0; p < options.planets; ++p) {
        std::printf("%6u %4d", p + 1, games.front()[p].ask);
        for (auto const& visits : games)
            std::printf(" %6d/%-3d", visits[p].quota, visits[p].candidate);
        std::printf("\n");
    }
    int falls = 0;
    double longest = 0;
    double total = 0;
    for (std::size_t g = 0; g < games.size(); ++g) {
        int game_falls = 0;
        for (std::size_t p = 1; p < games[g].size(); ++p)
            game_falls += games[g][p].quota < games[g][p - 1].quota ? 1 : 0;
        falls += game_falls;
        for (Visit const& visit : games[g]) {
            longest = std::max(longest, visit.scan_s);
            total += visit.scan_s;
        }
        std::printf("game %u: quota fell %d times", options.seeds[g], game_falls);
        if (games[g].size() >= 15) std::printf(", planet 15 asks %d", games[g][14].quota);
        std::printf("\n");
    }
    std::printf("falls per game: %.2f\nscan: mean %.2f s, longest %.2f s a planet\n",
                static_cast<double>(falls) / static_cast<double>(games.size()),
                total / static_cast<double>(games.size() * options.planets), longest);
    return 0;
}
