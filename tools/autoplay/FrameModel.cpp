#include "FrameModel.h"

#include "world/Planet.h"

#include <cmath>

FrameModel::FrameModel(Planet const& planet, Audio& audio) : planet(planet), audio(audio) {}

FrameModel::Body FrameModel::body_of(Player const& player, bool jump_held, int boosts) {
    Body body;
    body.x = player.x;
    body.y = player.y;
    body.vx = player.vx;
    body.vy = player.vy;
    body.grounded = player.grounded;
    body.jump_held = jump_held;
    body.boosts = boosts;
    return body;
}

void FrameModel::load(Body const& body) {
    scratch.x = body.x;
    scratch.y = body.y;
    scratch.vx = body.vx;
    scratch.vy = body.vy;
    scratch.grounded = body.grounded;
    scratch.ducking = false;
}

double FrameModel::ground_height(Body const& body) {
    load(body);
    return scratch.ground_height(planet);
}

double FrameModel::gravity() const { return planet.gravity(); }

bool FrameModel::step(Body& body, Controls controls) {
    load(body);
    if (controls.direction < 0) {
        scratch.move_left();
    } else if (controls.direction > 0) {
        scratch.move_right();
    } else {
        scratch.stop();
    }
    bool const pressed = controls.jump && !body.jump_held;
    bool const released = !controls.jump && body.jump_held;
    if (pressed) {
        if (scratch.grounded) {
            scratch.jump();
        } else if (scratch.ground_height(planet) >= Player::kJetpackHeight) {
            if (body.boosts <= 0) return false;
            --body.boosts;
            scratch.jump();
        }
    }
    if (released) scratch.cut_jump();
    scratch.update(planet, audio, kFrame);
    if (scratch.x < 0) {
        scratch.x += Planet::kWidth;
    } else if (scratch.x > Planet::kWidth) {
        scratch.x -= Planet::kWidth;
    }
    body.x = scratch.x;
    body.y = scratch.y;
    body.vx = scratch.vx;
    body.vy = scratch.vy;
    body.grounded = scratch.grounded;
    body.jump_held = controls.jump;
    return true;
}

bool FrameModel::matches(Body const& body, Player const& player) {
    constexpr double kSlack = 1e-6;
    return std::fabs(body.x - player.x) < kSlack && std::fabs(body.y - player.y) < kSlack &&
           std::fabs(body.vx - player.vx) < kSlack && std::fabs(body.vy - player.vy) < kSlack &&
           body.grounded == player.grounded;
}
