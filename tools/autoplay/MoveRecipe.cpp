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
constexpr double kFriction = 0.0005;
constexpr double kSlack = 0.004;
constexpr double kTile = Planet::kTileSize;

double wrapped(double dx) {
    while (dx > Planet::kWidth / 2) dx -= Planet::kWidth;
    while (dx < -Planet::kWidth / 2) dx += Planet::kWidth;
    return dx;
}

double centre_of(int column) { return (column + 0.5) * kTile; }

// The direction to push to reach `target` and stop there, no faster than
// `cap`: on the ground, coast when friction alone stops the player in time
// and push against the motion when only braking does; in the air, where
// nothing slows the player, brake as late as braking still stops in time.
int steer(FrameModel::Body const& body, double target, double cap) {
    double const d = wrapped(target - body.x);
    double const toward = d > 0 ? 1 : -1;
    double const speed = body.vx * toward;
    double const left = std::fabs(d) - 0.5;
    if (body.grounded) {
        if (std::fabs(d) <= 1) return 0;
        if (speed > 0 && speed * speed / (2 * kGroundBrake) >= left) return -toward;
        if (speed > 0 && speed * speed / (2 * kFriction) >= left) return 0;
        return speed < cap ? toward : 0;
    }
    if (std::fabs(d) <= 1) {
        if (std::fabs(body.vx) <= kSlack) return 0;
        return body.vx > 0 ? -1 : 1;
    }
    if (speed > 0 && speed * speed / (2 * Player::kAirAcceleration) >= left) return -toward;
    return speed < cap ? toward : 0;
}

int side_of(Reachability::Step const& step) {
    return wrapped(centre_of(step.to.column) - centre_of(step.from.column)) > 0 ? 1 : -1;
}

}  // namespace

MoveRecipe::MoveRecipe(FrameModel& model) : model(model) {}

MoveSearch::Plan MoveRecipe::follow(FrameModel::Body const& start, Reachability::Step const& step,
                                    int variant) {
    using Move = Reachability::Move;
    MoveSearch::Plan plan;
    FrameModel::Body body = start;
    double const target = centre_of(step.to.column);
    double const floor = step.to.row * kTile;
    int const side = side_of(step);
    // A jump starts from the middle of its column; a leap from its edge,
    // or in the last way from the middle.
    double const take_off = step.move == Move::Leap && variant < 2
                                ? centre_of(step.from.column) + side * (kTile / 2 + 2)
                                : centre_of(step.from.column);
    bool const steering = variant > 0;
    double const creep = kCreep / (1 + variant);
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
            double const cap = step.move == Move::Fall && body.grounded ? creep : Player::kTopSpeed;
            controls.direction = steer(body, target, cap);
        } else if (!jumped) {
            if (!body.grounded) return plan;
            bool const ready =
                std::fabs(wrapped(take_off - body.x)) <= 1 && body.vx == 0 && !body.jump_held;
            if (ready) {
                jumped = true;
                controls.jump = true;
                controls.direction = step.move == Move::Leap ? side : 0;
            } else {
                controls.direction = steer(body, take_off, Player::kTopSpeed);
            }
        } else if (step.move == Move::Leap) {
            controls.jump = !body.grounded;
            controls.direction =
                body.grounded || steering ? steer(body, target, Player::kTopSpeed) : side;
        } else {
            controls.jump = true;
            if (fired < step.boosts && !body.grounded) {
                if (body.jump_held && body.vy > Player::kJumpCut) controls.jump = false;
                if (!body.jump_held) {
                    controls.jump = body.vy >= 0;
                    if (controls.jump) ++fired;
                }
            }
            if (body.y < floor + 4 || steering) pushing = true;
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
