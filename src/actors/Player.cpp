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
    // A timer of 300 ms gives 300 / 128 = 2, the third of four walking frames.
    return (walk_timer / kWalkFramePeriod) % 4;
}

Rect Player::boxh() const {
    return Rect(x - kHalfWidth, y - height() + kHeadroom, x + kHalfWidth, y - kStep);
}

Rect Player::boxv() const { return Rect(x - kFeetHalfWidth, y - height(), x + kFeetHalfWidth, y); }

void Player::update(Planet const& planet, Audio& audio, unsigned int elapsed) {
    updatex(planet, elapsed);
    updatey(planet, audio, elapsed);
}

bool Player::move(Planet const& planet, unsigned int elapsed) {
    return move(planet, elapsed, planet.gravity());
}

// Flattened: the route model runs millions of these a planet.
[[gnu::flatten]] bool Player::move(Planet const& planet, unsigned int elapsed, double pull) {
    updatex(planet, elapsed);
    return fall(planet, elapsed, pull);
}

void Player::updatex(Planet const& planet, unsigned int elapsed) {
    if (grounded) {
        vx = apply_friction(kGroundFriction, vx, elapsed);
        // Ducking on the ground leaves friction alone to slow the player; in the air it does not
        // stop steering.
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

Player::SlideSpan Player::slide_span(Planet const& planet) const {
    SlideSpan span;
    int const tile = Planet::kTileSize;
    // Far enough for any slide: from top speed friction stops the body within
    // kTopSpeed^2 / (2 kGroundFriction) = 19.6 px.
    int constexpr kReach = 3;  // tiles each way
    if (!grounded || vy != 0 || ducking || !(y >= 0) || !(x >= 0) || !(x < Planet::kWidth)) {
        return span;
    }
    int const row = static_cast<int>(y) / tile;
    if (y != static_cast<double>(tile) * row || row >= Planet::kRows) return span;
    // The side box as updatex() builds it for such a body, and its rows.
    Rect const side = boxh();
    int const top = Util::saturate_int(side.top);
    int const bottom = Util::saturate_int(side.bottom);
    if (top < 0) return span;
    auto const open = [&](int column) {
        for (int r = top / tile; r <= bottom / tile; ++r) {
            if (Planet::solid(planet.get_tile(column, r).value)) return false;
        }
        return true;
    };
    auto const floor = [&](int column) {
        Planet::Tile const under = planet.get_tile(column, row);
        return Planet::solid(under.value) && under.y == row;
    };
    int const middle = static_cast<int>(x) / tile;
    if (!open(middle)) return span;
    int first = middle;
    int last = middle;
    while (first > 0 && first > middle - kReach && open(first - 1)) --first;
    while (last < Planet::kColumns - 1 && last < middle + kReach && open(last + 1)) ++last;
    span.open_left = tile * first;
    span.open_right = tile * (last + 1);
    // The floor from a column under the feet, which may reach over an edge.
    int under = middle;
    if (!floor(under)) under = Util::saturate_int(x - kFeetHalfWidth) / tile;
    if (!floor(under)) under = Util::saturate_int(x + kFeetHalfWidth) / tile;
    if (!floor(under)) return span;
    first = under;
    last = under;
    while (first > 0 && first > under - kReach && floor(first - 1)) --first;
    while (last < Planet::kColumns - 1 && last < under + kReach && floor(last + 1)) ++last;
    span.floor_left = tile * first;
    span.floor_right = tile * (last + 1);
    span.gap_left = first > 0 && !Planet::solid(planet.get_tile(first - 1, row).value);
    span.known = true;
    span.x = x;
    span.y = y;
    span.row = row;
    return span;
}

bool Player::slide(unsigned int elapsed, double pull, SlideSpan const& span) {
    if (!span.known || !grounded || direction != 0 || ducking || vy != 0 || y != span.y) {
        return false;
    }
    // updatex() on the ground: the same arithmetic in the same order.
    double moved = apply_friction(kGroundFriction, vx, elapsed);
    moved = apply_acceleration(direction * kGroundAcceleration, kTopSpeed, moved, elapsed);
    double const dx = moved * elapsed;
    if (dx != 0) {
        // Planet::collision() looks at pixel columns between the side box's
        // edges and where the leading one ends; every one is open.
        Rect const side = boxh();
        int const reach_left = Util::saturate_int(side.left + std::min(dx, 0.0));
        int const reach_right = Util::saturate_int(side.right + std::max(dx, 0.0));
        if (reach_left < span.open_left || reach_right >= span.open_right) return false;
    }
    double const new_x = x + dx;
    // fall(): the feet's box meets the floor row below it within the frame,
    // and its first column there is floor.
    double const new_vy = apply_acceleration(pull, kTopFallSpeed, vy, elapsed);
    double const dy = new_vy * elapsed;
    if (!(dy > 0)) return false;
    int const feet_left = Util::saturate_int(new_x - kFeetHalfWidth);
    int const feet_right = Util::saturate_int(new_x + kFeetHalfWidth);
    if (feet_left < 0) return false;
    int const reach = Util::saturate_int(y + dy);
    int const tile = Planet::kTileSize;
    // Planet::check_tiles() answers the first solid column of the feet's,
    // left to right: the left one when it is floor, else the right one when
    // the left is open.
    int column = 0;
    if (feet_left >= span.floor_left && feet_left < span.floor_right) {
        column = feet_left / tile;
    } else if (span.gap_left && feet_right >= span.floor_left && feet_right < span.floor_right &&
               feet_left / tile == span.floor_left / tile - 1) {
        column = feet_right / tile;
    } else {
        return false;
    }
    if (reach >= tile * (span.row + 1)) return false;
    vx = moved;
    x = new_x;
    if (vx != 0) {
        walk_timer = Util::add_saturated(walk_timer, elapsed);
    }
    vy = new_vy;
    grounded = false;
    bouncev(cell(column, span.row), 0);
    return true;
}

void Player::draw(Graphics& graphics, int x_offset, int y_offset) const {
    sprites.draw_ex(graphics, sprite(), static_cast<int>((x - 8) - x_offset),
                    static_cast<int>((y - 32) - y_offset), facing == 0, 0.0f, 0, 0);
}
