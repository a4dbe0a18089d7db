/*
 * Takes a creature through hanging, diving and resting, one step for each update. While it hangs,
 * update tests its sight; a sighting gives it a starting velocity and an upward pull, and later
 * steps move it against the planet's rock. Striking rock on the way up ends the dive, and a rest
 * has to run out before it looks again.
 */
#include "actors/Enemy.h"

#include "engine/Graphics.h"
#include "engine/Util.h"
#include "input_audio/Audio.h"
#include "world/Planet.h"

namespace {

// Positions are in px, times in ms; y grows downwards.
// The square of the sight distance, about 126.5 px.
constexpr double kSightDistance2 = 16000;  // px^2
constexpr double kSwoopSpeedX = 0.06;      // px/ms
constexpr double kSwoopSpeedY = 0.12;      // px/ms
// Negative is upwards, so this bends a dive into a climb: from 0.12 px/ms the fall stops after
// 1200 ms, about 72 px down.
constexpr double kSwoopLift = -0.0001;     // px/ms^2
// Bounces keep this share of the speed.
constexpr double kFloorBounce = 0.1;
constexpr double kWallBounce = 0.3;
constexpr int kRestTime = 500;    // ms
constexpr int kWingPeriod = 120;  // ms

}  // namespace

Enemy::Enemy(double x, double y, unsigned int seed) : rng(seed) { set_position(x, y); }

Enemy::~Enemy() = default;

int Enemy::width() const { return 8; }

int Enemy::height() const { return 6; }

Rect Enemy::hitbox() const { return Rect(x - 4, y - 6, x + 4, y); }

int Enemy::sprite() const {
    switch (state) {
    case Swooping:
        // Frames 5 and 6 take turns: a timer of 0 to 119 gives 5, 120 to 239 gives 6, 240 gives 5
        // again.
        return 5 + (timer / kWingPeriod) % 2;
    case Perched:
    case Resting:
        return 7;
    default:
        return 0;
    }
}

// A pixel short at top and bottom, so that rock it merely touches above or below does not count
// against a sideways step.
Rect Enemy::boxh() const { return Rect(x - 4, y - 5, x + 4, y - 1); }

Rect Enemy::boxv() const { return Rect(x - 2, y - 6, x + 2, y); }

void Enemy::update(Audio& audio, Planet const& planet, Character const& target,
                   unsigned int elapsed) {
    switch (state) {
    case Swooping:
        timer = Util::add_saturated(timer, elapsed);
        move(planet, elapsed);
        break;
    case Resting:
        timer = Util::add_saturated(timer, elapsed);
        if (timer > kRestTime) {
            state = Perched;
        }
        break;
    case Perched:
        if (can_see(target)) {
            audio.play_random_sample("bat.wav", 4);
            swoop(planet, target);
        }
        break;
    default:
        break;
    }
}

bool Enemy::can_see(Character const& target) const {
    // y grows downwards, so the target has to be level with the creature or lower.
    return target.y >= y && dist2(target) < kSightDistance2;
}

void Enemy::swoop(Planet const&, Character const& target) {
    state = Swooping;
    std::uniform_real_distribution<double> factor(0.7, 1.0);
    double const f1 = factor(rng);
    vx = kSwoopSpeedX * f1;
    if (x > target.x) {
        vx = -vx;
    }
    ay = kSwoopLift;
    double const f2 = factor(rng);
    vy = kSwoopSpeedY * f2;
}

void Enemy::move(Planet const& planet, unsigned int elapsed) {
    Planet::Tile const vertical = planet.collision(boxv(), 0, vy * elapsed);
    if (Planet::solid(vertical.value)) {
        // A hit while falling only bounces, and the dive goes on.
        if (vy < 0) {
            land();
        }
        bouncev(cell(vertical.x, vertical.y), kFloorBounce);
    } else {
        // Moves by the speed the collision test used and changes it afterwards; the other order
        // would take a step that was not tested.
        y += vy * elapsed;
        vy += ay * elapsed;
    }

    Planet::Tile const horizontal = planet.collision(boxh(), vx * elapsed, 0);
    if (Planet::solid(horizontal.value)) {
        bounceh(cell(horizontal.x, horizontal.y), kWallBounce);
    } else {
        x += vx * elapsed;
    }
}

void Enemy::land() {
    vx = 0;
    vy = 0;
    state = Resting;
    timer = 0;
    ay = 0;
}

void Enemy::draw(Graphics& graphics, int x_offset, int y_offset) const {
    double const screen_x = x - x_offset;
    if (screen_x < -32 || screen_x > graphics.width() + 32) {
        return;
    }
    sprites.draw(graphics, sprite(), Util::saturate_int((x - 4) - x_offset),
                 Util::saturate_int((y - 6) - y_offset));
}
