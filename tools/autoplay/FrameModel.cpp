/*
 * Predicts one frame of the player's motion: a Body is copied into a spare Player, the game's own
 * commands and physics run on that, and the result is copied back. load has to come first in each
 * trial, because scratch still holds the body tried last. Callers can therefore switch between
 * bodies from one call to the next.
 */
#include "FrameModel.h"

#include "actors/PlayerCommands.h"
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
    PlayerCommands::Buttons buttons;
    buttons.left = controls.direction < 0;
    buttons.right = controls.direction > 0;
    // Press and release are changes since the frame before: holding jump for two frames gives a
    // press and then nothing, and letting go gives a release.
    buttons.jump_pressed = controls.jump && !body.jump_held;
    buttons.jump_released = !controls.jump && body.jump_held;
    PlayerCommands::Jet const jet =
        PlayerCommands::apply(scratch, planet, buttons, body.boosts > 0);
    // Only scratch has been touched so far, so returning here leaves body as it was.
    if (jet == PlayerCommands::Jet::Refused) return false;
    if (jet == PlayerCommands::Jet::Boosted) --body.boosts;
    scratch.update(planet, audio, kFrame);
    PlayerCommands::wrap_seam(scratch);
    body.x = scratch.x;
    body.y = scratch.y;
    body.vx = scratch.vx;
    body.vy = scratch.vy;
    body.grounded = scratch.grounded;
    body.jump_held = controls.jump;
    return true;
}

bool FrameModel::matches(Body const& body, Player const& player) {
    // jump_held and boosts are left out, since body_of takes them from its caller and not from the
    // player.
    constexpr double kSlack = 1e-6;
    return std::fabs(body.x - player.x) < kSlack && std::fabs(body.y - player.y) < kSlack &&
           std::fabs(body.vx - player.vx) < kSlack && std::fabs(body.vy - player.vy) < kSlack &&
           body.grounded == player.grounded;
}
