/*
 * Drives a whole game by choosing the buttons and length of each frame from the screen that is
 * showing. Off the planets it taps a button and keeps a copy of the ship's state; on a planet it
 * creates one pilot, asks it for buttons and fills in a visit record. The record is stored once,
 * when the ship takes the player back or the pilot gives up, and the pilot is dropped when the
 * planet screen is gone.
 */
#include "Autoplayer.h"

#include "engine/Game.h"
#include "engine/UniformInt.h"
#include "routes/PlanetScan.h"
#include "screens/PlanetScreen.h"
#include "screens/ShipScreen.h"

#include <utility>

Autoplayer::Autoplayer(Game& game, int planets, Pace pace, bool whole_route, bool explain_misses)
    : game(game),
      planets(planets),
      pace(pace),
      whole_route(whole_route),
      explain_misses(explain_misses),
      jitter(pace.seed) {}

Autoplayer::~Autoplayer() = default;

std::vector<Autoplayer::Visit> const& Autoplayer::visits() const { return done; }

bool Autoplayer::next_frame(Input& input, unsigned int& elapsed) {
    elapsed = pace.jitter ? static_cast<unsigned int>(UniformInt(16, 17)(jitter)) : pace.frame_ms;
    ++frames;
    if (auto const* planet = dynamic_cast<PlanetScreen const*>(game.current_screen())) {
        return on_planet(*planet, input, elapsed);
    }
    pilot.reset();
    leaving = false;
    if (auto const* ship = dynamic_cast<ShipScreen const*>(game.current_screen())) {
        // Refreshed on each ship frame, so the last copy before the planet appears is the one its
        // seed is drawn from.
        handed = ship->get_game_state();
    }
    // The title and the ship wait for any button: press one on every other frame.
    Input::ButtonSet buttons;
    if (frames % 2 == 0) buttons.insert(Input::Button::A);
    input.hold_only(buttons);
    return true;
}

bool Autoplayer::on_planet(PlanetScreen const& screen, Input& input, unsigned int elapsed) {
    // Teleporting may last several frames; without this flag each would store the visit again.
    if (leaving) {
        input.hold_only({});
        return true;
    }
    if (!pilot) {
        GameState const& state = screen.get_game_state();
        visit = Visit();
        visit.number = state.planets_cleared + 1;
        // The planet screen's first draw names the ship's scan; the planet
        // is the candidate it chose.
        visit.seed = PlanetScan::candidate_seed(static_cast<unsigned int>(handed.rng()),
                                                screen.get_candidate());
        visit.name = screen.get_planet().name;
        visit.required = state.required_crystals();
        pilot = std::make_unique<PlanetPilot>(screen, whole_route, visit.seed, explain_misses);
        // Read before landing, so it stays the planet's own quota even if the pilot later raises
        // its target.
        visit.quota = pilot->quota();
        visit.reachable = screen.get_route().count();
    }
    // Copied each frame because the pilot plans its route only after landing and counts misses as
    // it goes.
    visit.route = pilot->route_count();
    visit.missed = pilot->missed();
    if (screen.get_state() == PlanetScreen::Teleporting) {
        visit.collected = screen.get_collected();
        visit.finished = true;
        done.push_back(visit);
        leaving = true;
        // The ship has accepted the call: the game is over once the last planet is.
        if (static_cast<int>(done.size()) >= planets) return false;
        input.hold_only({});
        return true;
    }
    visit.time += elapsed;
    if (pilot->stuck() || visit.time > kPatience) {
        visit.collected = screen.get_collected();
        visit.trouble = pilot->stuck() ? pilot->trouble() : "out of time";
        done.push_back(visit);
        return false;
    }
    input.hold_only(pilot->next(screen, elapsed));
    return true;
}
