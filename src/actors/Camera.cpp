#include "actors/Camera.h"

#include "actors/Player.h"
#include "engine/Graphics.h"
#include "world/Planet.h"

#include <algorithm>

namespace {

constexpr double kViewWidth = Graphics::kViewWidth;    // px
constexpr double kViewHeight = Graphics::kViewHeight;  // px
constexpr double kFollowSpeed = 0.4;                   // px/ms
// The view's bottom edge on the planet's bottom row.
constexpr double kLowestY = Planet::kHeight - kViewHeight;

}  // namespace

Camera::Camera() : x(0), y(0) {}

// A third and two thirds of the width (to three decimals), a quarter and three
// quarters of the height.
Rect Camera::focus() const {
    return Rect(x + kViewWidth * 0.333, y + kViewHeight / 4, x + kViewWidth * 0.667,
                y + kViewHeight * 3 / 4);
}

void Camera::update(Player const& player, Planet const&, unsigned int elapsed) {
    double const px = player.x;
    double const py = player.y;
    Rect const f = focus();
    double const step = elapsed * kFollowSpeed;

    if (px < f.left) {
        x -= std::min(step, f.left - px);
    } else if (px > f.right) {
        x += std::min(step, px - f.right);
    }
    if (py < f.top) {
        y -= std::min(step, f.top - py);
    } else if (py > f.bottom) {
        y += std::min(step, py - f.bottom);
    }

    x = clamp(x, px - kViewWidth, px);
    y = clamp(y, py - kViewHeight, py);
    y = clamp(y, 0, kLowestY);
}

void Camera::snap(Player const& player, Planet const&) {
    x = player.x - kViewWidth / 2;
    y = clamp(player.y - kViewHeight / 2, 0, kLowestY);
}
