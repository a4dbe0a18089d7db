#include "engine/FrameSource.h"
#include "engine/Game.h"
#include "engine/HeadlessDevices.h"
#include "input_audio/Input.h"
#include "screens/PlanetScreen.h"
#include "screens/TitleScreen.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

// Run from the project root so that content/ holds the real pictures.

namespace {

// Every frame 16 ms long. Presses A on every other frame until a planet is
// reached, then walks right for 5 s of play, jumping now and then, while the
// planet's route is worked out beside the frames. Never calls the ship, the
// one moment a frame may wait for the route.
class FirstSeconds : public FrameSource {
public:
    static constexpr unsigned int kFrame = 16;       // ms
    static constexpr unsigned int kPlayTime = 5000;  // ms

    FirstSeconds(Game& game, bool route_first) : game(game), route_first(route_first) {}

    bool next_frame(Input& input, unsigned int& elapsed) override {
        elapsed = kFrame;
        ++frames;
        Input::ButtonSet buttons;
        if (dynamic_cast<PlanetScreen const*>(game.current_screen()) == nullptr) {
            if (frames % 2 == 0) buttons.insert(Input::Button::A);
            input.hold_only(buttons);
            // Title and ship take a few seconds of presses at the most.
            return frames < 10000;
        }
        played += kFrame;
        buttons.insert(Input::Button::Right);
        if ((played / kFrame) % 40 < 10) buttons.insert(Input::Button::A);
        input.hold_only(buttons);
        return played <= kPlayTime;
    }

    Game& game;
    bool route_first;
    unsigned int frames = 0;
    unsigned int played = 0;
};

// The real loop (update, draw, present on the software renderer) on a fresh
// planet, each step timed: `longest_ms` is the longest frame of its first 5 s
// of play and `median_ms` the median; `route_done` is the share of planets
// whose route was worked out by the end of them (below 1: frames ran beside
// the work). Frames of 16 ms play in real time only if `longest_ms` stays far
// below 16. With the argument 1 the same play waits for the route before its
// first frame: frames on a machine as busy, with nothing worked out beside
// them, to compare with.
void Screens_FirstSecondsOnAPlanet(benchmark::State& state) {
    HeadlessDevices::choose_drivers();
    std::vector<double> step_ms;
    double longest = 0;
    int routes_done = 0;
    unsigned int seed = 1;
    for (auto _ : state) {
        Game::Config config;
        config.graphics = HeadlessDevices::graphics("Quelvane");
        Game game(config);
        FirstSeconds player(game, state.range(0) == 1);
        game.set_frame_source(&player);
        if (!game.start(new TitleScreen(seed++))) {
            state.SkipWithError("no headless window");
            return;
        }
        for (;;) {
            // The step that builds the planet screen is the screen build, timed elsewhere.
            bool const on_planet =
                dynamic_cast<PlanetScreen const*>(game.current_screen()) != nullptr;
            if (on_planet && player.played == 0 && player.route_first) {
                // The wait for the route is not a frame of play.
                dynamic_cast<PlanetScreen const*>(game.current_screen())->get_route();
            }
            auto const start = std::chrono::steady_clock::now();
            bool const going_on = game.step();
            double const ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                    .count();
            if (!going_on) break;
            if (on_planet) {
                step_ms.push_back(ms);
                longest = std::max(longest, ms);
            }
        }
        auto const* planet = dynamic_cast<PlanetScreen const*>(game.current_screen());
        if (planet == nullptr || player.played < FirstSeconds::kPlayTime) {
            state.SkipWithError("the planet was not reached");
            return;
        }
        routes_done += planet->route_ready() ? 1 : 0;
    }
    std::sort(step_ms.begin(), step_ms.end());
    state.counters["longest_ms"] = longest;
    state.counters["median_ms"] = step_ms.empty() ? 0 : step_ms[step_ms.size() / 2];
    state.counters["frames"] = static_cast<double>(step_ms.size());
    state.counters["route_done"] = static_cast<double>(routes_done) / state.iterations();
}
BENCHMARK(Screens_FirstSecondsOnAPlanet)->Arg(0)->Arg(1)->Unit(benchmark::kSecond)->Iterations(4);

}  // namespace
