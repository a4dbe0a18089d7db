#include "actors/Player.h"

#include "engine/Util.h"
#include "input_audio/Audio.h"
#include "world/Planet.h"

#include <algorithm>
#include <cmath>

namespace {

// Positions are in px, times in ms; y grows downwards.
constexpr double kGroundAcceleration = 0.001;  // px/ms^2
constexpr double kGroundFriction = 0.0005;     // px/ms^2
constexpr double kBonkSpeed = 0.2;             // px/ms
constexpr double kRisingSpeed = -0.05;         // px/ms
constexpr int kWalkFramePeriod = 128;          // ms

}  // namespace

Player::Player() = default;

Player::~Player() = default;

int Player::width() const { return 2 * kHalfWidth; }

int Player::height() const { return (vy < kRisingSpeed || ducking) ? kLowHeight : kHeight; }

Rect Player::hitbox() const { return Rect(x - kHalfWidth, y - height(), x + kHalfWidth, y); }

int Player::sprite() const {
    if (ducking || vy < kRisingSpeed) {
        return 4;
    }
    if (!grounded) {
        return 3;
    }
    if (direction == 0) {
        return 0;
    }
    return (walk_timer / kWalkFramePeriod) % 4;
}

Rect Player::boxh() const {
    return Rect(x - kHalfWidth, y - height() + kHeadroom, x + kHalfWidth, y - kStep);
}

Rect Player::boxv() const { return Rect(x - kFeetHalfWidth, y - height(), x + kFeetHalfWidth, y); }

void Player::move_left() {
    direction = -1;
    if (grounded) {
        facing = 0;
    }
}

void Player::move_right() {
    direction = 1;
    if (grounded) {
        facing = 1;
    }
}

void Player::stop() { direction = 0; }

void Player::jump() { vy = kJumpVelocity; }

void Player::cut_jump() { vy = std::max(vy, kJumpCut); }

void Player::duck() { ducking = true; }

void Player::stand() { ducking = false; }

void Player::update(Planet const& planet, Audio& audio, unsigned int elapsed) {
    updatex(planet, elapsed);
    updatey(planet, audio, elapsed);
}

bool Player::move(Planet const& planet, unsigned int elapsed) {
    return move(planet, elapsed, planet.gravity());
}

bool Player::move(Planet const& planet, unsigned int elapsed, double pull) {
    updatex(planet, elapsed);
    return fall(planet, elapsed, pull);
}

void Player::updatex(Planet const& planet, unsigned int elapsed) {
    if (grounded) {
        vx = apply_friction(kGroundFriction, vx, elapsed);
        if (!ducking) {
            vx = apply_acceleration(direction * kGroundAcceleration, kTopSpeed, vx, elapsed);
        }
    } else {
        vx = apply_acceleration(direction * kAirAcceleration, kTopSpeed, vx, elapsed);
    }

    Planet::Tile const hit = planet.collision(boxh(), vx * elapsed, 0);
    if (Planet::solid(hit.value)) {
        bounceh(cell(hit.x, hit.y), 0);
    } else {
        x += vx * elapsed;
    }

    if (vx != 0) {
        walk_timer = Util::add_saturated(walk_timer, elapsed);
    }
}

void Player::updatey(Planet const& planet, Audio& audio, unsigned int elapsed) {
    if (fall(planet, elapsed)) audio.play_random_sample("bonk.wav", 8);
}

bool Player::fall(Planet const& planet, unsigned int elapsed) {
    return fall(planet, elapsed, planet.gravity());
}

bool Player::fall(Planet const& planet, unsigned int elapsed, double pull) {
    vy = apply_acceleration(pull, kTopFallSpeed, vy, elapsed);
    grounded = false;

    Planet::Tile const hit = planet.collision(boxv(), 0, vy * elapsed);
    if (!Planet::solid(hit.value)) {
        y += vy * elapsed;
        return false;
    }
    bool const bonk = std::fabs(vy) > kBonkSpeed;
    bouncev(cell(hit.x, hit.y), 0);
    return bonk;
}

void Player::draw(Graphics& graphics, int x_offset, int y_offset) const {
    sprites.draw_ex(graphics, sprite(), static_cast<int>((x - 8) - x_offset),
                    static_cast<int>((y - 32) - y_offset), facing == 0, 0.0f, 0, 0);
}

bool Player::stands_still() const { return grounded && vx == 0; }
