/*
 * Plays one planet by answering each frame with the buttons to hold. It waits for the landing,
 * plans a route from where the player stands, then works through the steps: walk to a step's
 * start, come to rest, let a follower play the step's program, and check where the player came
 * down. A missed move leads to a new route from the actual place. When enough crystals are
 * collected or the route runs out, it calls the ship. Progress is kept in members between calls,
 * and the first failure ends all further input.
 */
#include "PlanetPilot.h"

#include "actors/Player.h"
#include "routes/FloorExtent.h"
#include "screens/PlanetScreen.h"
#include "world/Planet.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>

namespace {

constexpr double kTile = Planet::kTileSize;
// Friction on the ground, px/ms^2: a player who lets go slides v^2 / 2f.
constexpr double kFriction = 0.0005;
// Gives up walking to a place after this long.
constexpr unsigned int kSettleLimit = 60000;  // ms
constexpr int kMaxMisses = 20;

// The signed way from a to b along the planet's wrapping width.
double toward(double a, double b) {
    // The remainder is shorter than one full width, so one correction is enough. With a width of
    // 1000, going from 10 to 990 gives 980, which becomes -20.
    double d = std::fmod(b - a, Planet::kWidth);
    if (d > Planet::kWidth / 2) d -= Planet::kWidth;
    if (d < -Planet::kWidth / 2) d += Planet::kWidth;
    return d;
}

double middle(SimulatedRoute::Place place) { return kTile * place.column + kTile / 2; }

}  // namespace

PlanetPilot::PlanetPilot(PlanetScreen const& screen, bool whole_route, unsigned int seed,
                         bool explain)
    : wanted(screen.get_quota()), whole_route(whole_route), seed(seed), explaining(explain) {}

// Starts as the screen's quota; a whole-route pilot may raise it when the first route is planned.
int PlanetPilot::quota() const { return wanted; }

int PlanetPilot::route_count() const { return count; }

bool PlanetPilot::stuck() const { return failed; }

std::string const& PlanetPilot::trouble() const { return reason; }

int PlanetPilot::missed() const { return misses; }

void PlanetPilot::fail(std::string why) {
    // The first trouble is the cause; what follows from it is not.
    if (failed) return;
    failed = true;
    reason = std::move(why);
}

void PlanetPilot::plan_route(PlanetScreen const& screen) {
    Player const& player = screen.get_player();
    Planet const& planet = screen.get_planet();
    // Rounding finds the floor row even if the player's y is a fraction off the tile's edge.
    int const row = static_cast<int>(std::lround(player.y / kTile));
    int column = 0;
    if (!MoveProgram::standing_column(planet, player.x, row, column)) {
        fail("the player stands on no standing place");
        return;
    }
    int const boosts = std::min(screen.get_power(), SimulatedRoute::kMaxBoosts);
    SimulatedRoute::Place const here{column, row};
    // The places nearest the start until the route collects what is still
    // needed, which is quicker to work out; or the whole planet.
    SimulatedRoute::Limits limits;
    limits.max_boosts = boosts;
    // With a quota of 10 and 7 already collected, a new route needs to find just 3 more.
    if (!whole_route) limits.enough = wanted - screen.get_collected();
    route = SimulatedRoute(planet, here, limits);
    // The phase is still Landing only for the first plan, so routes made after a miss leave the
    // reported count and the target alone.
    if (phase == Phase::Landing) {
        count = route.count();
        if (whole_route) wanted = std::max(wanted, count);
    }
    // Step numbers and arrival belong to the old route, so all progress restarts with the new one.
    next_step = 0;
    arriving = false;
    follower.reset();
    settling = 0;
}

// Adds at most one direction button and returns true once the player rests on the ground within
// the tolerance of x. Callers repeat it each frame, compare `settling` with the limit, and clear
// it after success so that the next walk gets its full time.
bool PlanetPilot::settle(PlanetScreen const& screen, double x, unsigned int elapsed,
                         Input::ButtonSet& buttons) {
    Player const& player = screen.get_player();
    double const gap = toward(player.x, x);
    // Counted before the ground check, so time spent in the air also uses up the limit.
    settling += elapsed;
    if (!player.grounded) return false;
    if (std::fabs(gap) <= SimulatedRoute::kTolerance && player.stands_still()) return true;
    int const way = gap > 0 ? 1 : -1;
    double const speed = std::fabs(player.vx);
    bool const heading = player.vx == 0 || (player.vx > 0) == (gap > 0);
    // Let go once sliding would carry the player to x, counting the frame
    // that passes before the release takes hold.
    double const slide = speed * speed / (2 * kFriction) + speed * elapsed;
    // At 0.1 px/ms and 16 ms frames the slide is 10 + 1.6 px, so the button is released at a gap
    // of 12.6. A player moving the wrong way is left to friction, and pushed back once stopped.
    if (player.vx == 0 || (heading && std::fabs(gap) > slide + 1)) {
        buttons.insert(way < 0 ? Input::Button::Left : Input::Button::Right);
    }
    return false;
}

Input::ButtonSet PlanetPilot::next(PlanetScreen const& screen, unsigned int elapsed) {
    Player const& player = screen.get_player();
    Input::ButtonSet buttons;
    if (failed) return buttons;
    switch (phase) {
    case Phase::Landing:
        if (!player.grounded || player.y < 0) return buttons;
        plan_route(screen);
        if (failed) return buttons;
        // Set after planning, because `plan_route` reads the phase to recognise the first route.
        phase = Phase::Moving;
        [[fallthrough]];
    case Phase::Moving: {
        // Tested ahead of the follower, so a move in progress is abandoned as soon as the target
        // is met.
        if (screen.get_collected() >= wanted) {
            phase = Phase::Calling;
            call_frame = 0;
            return call_ship(screen);
        }
        auto const& steps = route.steps();
        if (follower) {
            if (!follower->done(player)) {
                move_frames.push_back(elapsed);
                MoveProgram::Buttons const held = follower->next(player, elapsed);
                if (held.direction < 0) buttons.insert(Input::Button::Left);
                if (held.direction > 0) buttons.insert(Input::Button::Right);
                if (held.jump) buttons.insert(Input::Button::A);
                return buttons;
            }
            follower.reset();
            SimulatedRoute::Step const& step = steps[next_step];
            int column = 0;
            int const row = static_cast<int>(std::lround(player.y / kTile));
            // Landing anywhere on the same stretch of floor counts as a hit, since the player can
            // walk the rest. The order matters: `standing_column` fills in the column that the
            // floor lookup then uses.
            bool const there =
                row == step.to.row &&
                MoveProgram::standing_column(screen.get_planet(), player.x, row, column) &&
                FloorExtent::of(screen.get_planet(), {column, row}).left ==
                    FloorExtent::of(screen.get_planet(), step.to).left;
            // Moves on before the walk to the landing place, which is why that place is kept in
            // `arrival`.
            ++next_step;
            arriving = there;
            arrival = step.to;
            if (!there) {
                // Every miss is a move the route model got wrong: say which.
                std::fprintf(
                    stderr,
                    "missed: move %d from %d,%d to %d,%d started at x %.3f; ended at %.3f,%.3f\n",
                    static_cast<int>(step.move), step.from.column, step.from.row, step.to.column,
                    step.to.row, move_start, player.x, player.y);
                if (explaining) explain_miss(screen, step);
                // Misses add up over the whole planet and new routes do not reset them: the 21st
                // one gives up.
                if (++misses > kMaxMisses) {
                    fail("too many moves missed");
                    return buttons;
                }
                // This replaces the route that `steps` was taken from, so the frame must end here.
                plan_route(screen);
                return buttons;
            }
        }
        if (arriving) {
            if (!settle(screen, middle(arrival), elapsed, buttons)) {
                if (settling > kSettleLimit) fail("cannot walk to where a move should end");
                return buttons;
            }
            settling = 0;
            arriving = false;
        }
        if (next_step >= steps.size()) {
            // An empty route has no last place to stand on and goes straight to calling the ship.
            if (!steps.empty() && !settle(screen, middle(steps.back().to), elapsed, buttons)) {
                if (settling > kSettleLimit) fail("cannot stand on the route's last place");
                return buttons;
            }
            // Short of the quota after a missed move, as a player may be: the
            // ship comes if nothing more is within reach, else refuses.
            std::fprintf(stderr, "route ended with %d of %d crystals: calling the ship\n",
                         screen.get_collected(), wanted);
            phase = Phase::Calling;
            call_frame = 0;
            return call_ship(screen);
        }
        SimulatedRoute::Step const& step = steps[next_step];
        if (step.move == SimulatedRoute::Move::Walk) {
            // A run of walks the same way is one walk to its end.
            std::size_t last = next_step;
            auto const way = [&](SimulatedRoute::Step const& walk) {
                return toward(middle(walk.from), middle(walk.to)) > 0;
            };
            // Walks from column 3 to 4, 4 to 5 and 5 to 6 become one walk to 6, without stopping
            // at each. A change of direction ends the run, so the turning point is still visited.
            while (last + 1 < steps.size() && steps[last + 1].move == step.move &&
                   way(steps[last + 1]) == way(step)) {
                ++last;
            }
            if (!settle(screen, middle(steps[last].to), elapsed, buttons)) {
                if (settling > kSettleLimit) fail("cannot walk along a floor");
                return buttons;
            }
            settling = 0;
            next_step = last + 1;
            return buttons;
        }
        // The program was worked out from the middle of this place, so the player must be at rest
        // there before it starts.
        if (!settle(screen, middle(step.from), elapsed, buttons)) {
            if (settling > kSettleLimit) fail("cannot walk to the start of a move");
            return buttons;
        }
        settling = 0;
        follower = std::make_unique<MoveProgram::Follower>(step.program);
        move_start = player.x;
        start_body = player;
        // The follower's first buttons are given in this same frame, so the log starts with its
        // length.
        move_frames.assign(1, elapsed);
        MoveProgram::Buttons const held = follower->next(player, elapsed);
        if (held.direction < 0) buttons.insert(Input::Button::Left);
        if (held.direction > 0) buttons.insert(Input::Button::Right);
        if (held.jump) buttons.insert(Input::Button::A);
        return buttons;
    }
    case Phase::Calling:
        return call_ship(screen);
    }
    return buttons;
}

// Prints the program, the starting body and the frame lengths, beside the model's result for the
// same flight, so that the two endings can be compared.
void PlanetPilot::explain_miss(PlanetScreen const& screen, SimulatedRoute::Step const& step) const {
    MoveProgram const& program = step.program;
    Player const& body = start_body;
    std::string frames;
    // Frames of 16, 17 and 17 ms are written as 011; if any other length occurs, all are listed in
    // full, as in 16,20.
    bool const mixed = std::all_of(move_frames.begin(), move_frames.end(),
                                   [](unsigned int f) { return f == 16 || f == 17; });
    for (unsigned int const frame : move_frames) {
        if (mixed) {
            frames += frame == 17 ? '1' : '0';
        } else {
            if (!frames.empty()) frames += ',';
            frames += std::to_string(frame);
        }
    }
    // The model's flight of the same frames from the same place.
    Player scratch;
    MoveProgram::Outcome const model =
        program.fly(screen.get_planet(), scratch, body.x, body.y, move_frames);
    std::fprintf(stderr,
                 "miss: planet seed %u from %d,%d to %d,%d program direction %d creep %d run %d "
                 "take_off %d jump %d presses %d gap %d hold %d turn %d before %d after %d; "
                 "start x %.6f (%+.6f from the middle) y %.3f vx %g vy %g grounded %d ducking %d "
                 "direction %d facing %d; model ends %s at %d,%d; %zu frames %s%s\n",
                 seed, step.from.column, step.from.row, step.to.column, step.to.row,
                 program.direction, program.creep ? 1 : 0, program.run, program.take_off,
                 program.jump ? 1 : 0, program.presses, program.gap, program.hold, program.turn,
                 program.before, program.after, body.x, toward(middle(step.from), body.x), body.y,
                 body.vx, body.vy, body.grounded ? 1 : 0, body.ducking ? 1 : 0, body.direction,
                 body.facing, model.stands ? "standing" : "not standing", model.column, model.row,
                 move_frames.size(), mixed ? "(17 ms as 1, 16 ms as 0) " : "", frames.c_str());
}

Input::ButtonSet PlanetPilot::call_ship(PlanetScreen const& screen) {
    // Open the menu, move to "Return to ship" and choose it, one button at a time.
    int const frame = call_frame++;
    // The choice was made on frame 5; a screen that is back to exploring by now has turned it
    // down.
    if (frame == 6 && screen.get_state() == PlanetScreen::Exploring) {
        fail("the ship refused the call");
    }
    // The empty frames between presses release the button, so the two uses of Start are separate
    // presses.
    switch (frame) {
    case 1:
    case 5:
        return {Input::Button::Start};
    case 3:
        return {Input::Button::Down};
    default:
        return {};
    }
}
