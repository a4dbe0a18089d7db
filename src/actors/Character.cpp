#include "actors/Character.h"

#include "engine/Util.h"
#include "world/Planet.h"

#include <algorithm>
#include <cmath>

Character::Character() : sprites("sprites.png", 5, 16, 32) {}

Character::~Character() = default;

Rect Character::boxh() const { return hitbox(); }

Rect Character::boxv() const { return hitbox(); }

bool Character::collision(Rect const& rect) const { return hitbox().intersect(rect); }

// Leaves x in [0, kWidth) and y in [0, kHeight): a position exactly at the far edge becomes 0.
void Character::normalize_position(Planet const&) {
    while (x < 0) {
        x += Planet::kWidth;
    }
    while (x >= Planet::kWidth) {
        x -= Planet::kWidth;
    }
    while (y < 0) {
        y += Planet::kHeight;
    }
    while (y >= Planet::kHeight) {
        y -= Planet::kHeight;
    }
}

void Character::set_position(double new_x, double new_y) {
    x = new_x;
    y = new_y;
}

double Character::dist2(Character const& other) const {
    double const dx = other.x - x;
    double const dy = other.y - y;
    return dx * dx + dy * dy;
}

double Character::ground_height(Planet const& planet) const {
    Rect const box = boxv();
    // The tiles Planet::tile() finds under each side of the feet, row by row
    // down from them; the columns stay, so they are worked out once.
    double const size = Planet::kTileSize;
    int const left = Util::saturate_int(std::floor(box.left / size));
    int const right = Util::saturate_int(std::floor(box.right / size));
    int row = Util::saturate_int(std::floor(y / size));
    Planet::Tile found{};
    for (;;) {
        found = planet.get_tile(left, row);
        if (Planet::solid(found.value)) {
            break;
        }
        found = planet.get_tile(right, row);
        if (Planet::solid(found.value)) {
            break;
        }
        // The row of the pixel just below this tile.
        row = found.y + 1;
    }
    return std::max(cell(found.x, found.y).top - y, 0.0);
}
