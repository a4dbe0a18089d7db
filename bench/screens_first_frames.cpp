#include "engine/Game.h"
#include "engine/HeadlessDevices.h"
#include "input_audio/Input.h"
#include "screens/PlanetScreen.h"
#include "screens/TitleScreen.h"
#include "support/PlanetBound.h"

#include "TimedStep.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

// Run from the project root so that content/ holds the real pictures.

namespace {

// Leaves the title and the ship at the first moment they allow, then walks
// right for 5 s of play, jumping now and then, while the
// planet's route is worked out beside the frames. Never calls the ship, the
// one moment a frame may wait for the route.
class FirstSeconds : public PlanetBound {
public:
    static constexpr unsigned int kPlayTime = 5000;  // ms

    // Title and ship take a few seconds of presses at the most.
    FirstSeconds(Game& game, bool route_first)
        : PlanetBound(game, 10000), route_first(route_first) {}

    bool play(PlanetScreen&, Input& input) override {
        Input::ButtonSet buttons;
        played += kFrame;
        buttons.insert(Input::Button::Right);
        if ((played / kFrame) % 40 < 10) buttons.insert(Input::Button::A);
        input.hold_only(buttons);
        return played <= kPlayTime;
    }

    bool route_first;
    unsigned int played = 0;
};

// The real loop (update, draw, present on the software renderer) on a fresh
// planet, paced to 16 ms frames as the live loop is, each step timed:
// `longest_ms` is the longest frame of its first 5 s of play and `median_ms`
// the median; `route_done` is the share of planets whose route was worked out
// by the end of them. Frames of 16 ms play in real time only if `longest_ms`
// stays far below 16. With the argument 1 the same play waits for the route
// before its first frame: frames on a machine as busy, with nothing worked
// out beside them, to compare with.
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
            TimedStep const step = TimedStep::of(game);
            if (!step.going_on) break;
            if (on_planet) {
                step_ms.push_back(step.ms);
                longest = std::max(longest, step.ms);
                // Paced as the live loop is: 5 s of play take 5 s.
                step.pace(FirstSeconds::kFrame);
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
