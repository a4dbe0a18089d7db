#include "engine/Game.h"
#include "engine/HeadlessDevices.h"
#include "input_audio/Input.h"
#include "screens/GameState.h"
#include "screens/PlanetScreen.h"
#include "screens/ShipScreen.h"
#include "support/PlanetBound.h"
#include "world/Planet.h"

#include "TimedStep.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>

// Run from the project root so that content/ holds the real pictures.

namespace {

// Leaves the ship at the first moment it allows; on the planet it stands where it landed (with
// `far`, every crystal within 600 tiles taken first) for `delay` ms after landing, or until the
// moves are charted when `delay` is negative, then opens the menu, chooses "Return to ship" and
// presses Start, and plays on for half a second.
class ShipCall : public PlanetBound {
public:
    static constexpr int kFar = 600;  // tiles

    ShipCall(Game& game, int delay, bool far) : PlanetBound(game, 100000), delay(delay), far(far) {}

    // Waits are kept alive and drawn as in the live loop.
    bool live() const override { return true; }

    bool play(PlanetScreen& planet, Input& input) override {
        Input::ButtonSet buttons;
        if (!landed) {
            landed = planet.get_player().grounded;
            if (landed && far) take_near_crystals(planet);
        } else if (step < 0) {
            since += kFrame;
            if (delay >= 0 ? since >= static_cast<unsigned int>(delay) : planet.moves_charted())
                step = 0;
        } else {
            // Start, Down, Start, each pressed on one frame and let go on the next.
            static constexpr Input::Button kPresses[] = {Input::Button::Start, Input::Button::Down,
                                                         Input::Button::Start};
            if (step < 6 && step % 2 == 0) buttons.insert(kPresses[step / 2]);
            ++step;
        }
        input.hold_only(buttons);
        // Half a second of frames after the answer.
        return step < 6 + 30;
    }

    // Takes every crystal within kFar tiles of where the player stands,
    // across (the shorter way round) and up or down together: the planet is
    // only 512 tiles across either way, so some deep on the far side remain.
    static void take_near_crystals(PlanetScreen& screen) {
        Planet& planet = screen.get_planet();
        double const tile = Planet::kTileSize;
        int const column = static_cast<int>(screen.get_player().x / tile);
        int const row = static_cast<int>(screen.get_player().y / tile);
        auto const near = [&](Item const& item) {
            int const across = std::abs(static_cast<int>(item.x / tile) - column);
            int const updown = std::abs(static_cast<int>(item.y / tile) - row);
            return std::min(across, Planet::kColumns - across) + updown <= kFar;
        };
        planet.items.erase(std::remove_if(planet.items.begin(), planet.items.end(), near),
                           planet.items.end());
    }

    int delay;
    bool far;
    bool landed = false;
    unsigned int since = 0;
    int step = -1;
};

// The real loop (update, draw, present on the software renderer, paced to
// 16 ms frames) from the ship's warp to the ship's answer on a planet, the
// planet screen built on the ship's scan: arguments are the planet's number
// (1st, 6th, 11th, 21st), the ms after landing at which "Return to ship" is
// chosen (-1: once the moves are charted) and whether the crystals within
// 600 tiles were taken. `longest_ms` is the longest step, a frame or a wait
// for work beside the frames, which the shell draws and paces as a frame;
// `waits` counts those, over the ship's end and the answer.
void Screens_CallTheShip(benchmark::State& state) {
    HeadlessDevices::choose_drivers();
    double longest = 0;
    double longest_planet = 0;
    int waits = 0;
    int answered = 0;
    for (auto _ : state) {
        Game::Config config;
        config.graphics = HeadlessDevices::graphics("Quelvane");
        Game game(config);
        ShipCall player(game, static_cast<int>(state.range(1)), state.range(2) != 0);
        game.set_frame_source(&player);
        GameState begun(7001u);
        begun.planets_cleared = static_cast<int>(state.range(0)) - 1;
        // As after a planet before that asked for all it could: its quota
        // is what the ship's scan keeps the next one's at.
        GameState before(7001u);
        before.planets_cleared = begun.planets_cleared - 1;
        begun.quota = begun.planets_cleared > 0 ? before.required_crystals() : 0;
        if (!game.start(new ShipScreen(begun))) {
            state.SkipWithError("no headless window");
            return;
        }
        for (;;) {
            unsigned int const frames_before = player.frames;
            bool const on_planet =
                dynamic_cast<PlanetScreen const*>(game.current_screen()) != nullptr;
            TimedStep const step = TimedStep::of(game);
            if (!step.going_on) break;
            bool const waited = player.frames == frames_before;
            waits += waited ? 1 : 0;
            longest = std::max(longest, step.ms);
            if (on_planet) longest_planet = std::max(longest_planet, step.ms);
            // Frames are paced as the live loop paces them; waits pace themselves.
            if (!waited) step.pace(ShipCall::kFrame);
        }
        auto const* planet = dynamic_cast<PlanetScreen const*>(game.current_screen());
        if (planet == nullptr || player.step < 6) {
            state.SkipWithError("the ship was not called");
            return;
        }
        answered += planet->get_state() == PlanetScreen::Teleporting ? 1 : 0;
    }
    state.counters["longest_ms"] = longest;
    state.counters["planet_longest_ms"] = longest_planet;
    state.counters["waits"] = waits;
    state.counters["ship_came"] = answered;
}
BENCHMARK(Screens_CallTheShip)
    ->ArgsProduct({{1, 6, 11, 21}, {500, 2000, -1}, {0}})
    ->Args({11, 500, 1})
    ->Args({11, -1, 1})
    ->Unit(benchmark::kSecond)
    ->Iterations(1);

}  // namespace
