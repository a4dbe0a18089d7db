#include "MoveRecipe.h"

#include "world/Planet.h"

#include <algorithm>
#include <cmath>

namespace {

// Long enough for the longest walk along a route's floor.
constexpr int kMostFrames = 8000;
// Walking off a ledge this slowly leaves time to brake over the column below.
constexpr double kCreep = 0.03;
// Braking on the ground: pushing against the motion plus friction; in the air: pushing alone.
constexpr double kGroundBrake = 0.0015;
constexpr double kSlack = 0.004;
constexpr double kTile = Planet::kTileSize;

double wrapped(double dx) {
    while (dx > Planet::kWidth / 2) dx -= Planet::kWidth;
    while (dx < -Planet::kWidth / 2) dx += Planet::kWidth;
    return dx;
}

double centre_of(int column) { return (column + 0.5) * kTile; }

// The direction to push to reach `target` and stop there: follow the
// fastest speed from which braking still stops in time, below `cap`.
int steer(FrameModel::Body const& body, double target, double cap) {
    double const brake = body.grounded ? kGroundBrake : Player::kAirAcceleration;
    double const d = wrapped(target - body.x);
    double const wanted =
        std::copysign(std::min(cap, std::sqrt(2 * 0.8 * brake * std::fabs(d))), d);
    if (body.vx < wanted - kSlack) return 1;
    if (body.vx > wanted + kSlack) return -1;
    return 0;
}

int side_of(Reachability::Step const& step) {
    return wrapped(centre_of(step.to.column) - centre_of(step.from.column)) > 0 ? 1 : -1;
}

}  // namespace

MoveRecipe::MoveRecipe(FrameModel& model) : model(model) {}

MoveSearch::Plan MoveRecipe::follow(FrameModel::Body const& start, Reachability::Step const& step) {
    using Move = Reachability::Move;
    MoveSearch::Plan plan;
    FrameModel::Body body = start;
    double const target = centre_of(step.to.column);
    double const floor = step.to.row * kTile;
    int const side = side_of(step);
    // A jump starts from the middle of its column; a leap from its edge.
    double const take_off = step.move == Move::Leap
                                ? centre_of(step.from.column) + side * (kTile / 2 + 2)
                                : centre_of(step.from.column);
    bool jumped = false;
    bool pushing = false;
    bool airborne = false;
    int fired = 0;
    for (int frame = 0; frame < kMostFrames; ++frame) {
        if (MoveSearch::stands_on(body, step.to.column, step.to.row) &&
            (step.move == Move::Walk || step.move == Move::Fall || jumped)) {
            plan.found = true;
            return plan;
        }
        FrameModel::Controls controls;
        bool const leaps = step.move != Move::Walk && step.move != Move::Fall;
        if (!leaps) {
            double const cap =
                step.move == Move::Fall && body.grounded ? kCreep : Player::kTopSpeed;
            controls.direction = steer(body, target, cap);
        } else if (!jumped) {
            if (!body.grounded) return plan;
            bool const ready = std::fabs(wrapped(take_off - body.x)) <= 1 &&
                               std::fabs(body.vx) <= 0.002 && !body.jump_held;
            if (ready) {
                jumped = true;
                controls.jump = true;
                controls.direction = step.move == Move::Leap ? side : 0;
            } else {
                controls.direction = steer(body, take_off, Player::kTopSpeed);
            }
        } else if (step.move == Move::Leap) {
            controls.jump = !body.grounded;
            controls.direction = body.grounded ? steer(body, target, Player::kTopSpeed) : side;
        } else {
            controls.jump = true;
            if (fired < step.boosts && !body.grounded) {
                if (body.jump_held && body.vy > Player::kJumpCut) controls.jump = false;
                if (!body.jump_held) {
                    controls.jump = body.vy >= 0;
                    if (controls.jump) ++fired;
                }
            }
            if (body.y < floor + 4) pushing = true;
            if (pushing) controls.direction = steer(body, target, Player::kTopSpeed);
        }
        if (!model.step(body, controls)) return plan;
        plan.controls.push_back(controls);
        plan.bodies.push_back(body);
        // A move that lands anywhere but on the target floor has gone wrong.
        if (!body.grounded) airborne = true;
        if (airborne && body.grounded && std::fabs(body.y - floor) > 0.5) return plan;
    }
    return plan;
}
