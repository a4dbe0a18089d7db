#pragma once

#include "engine/SpriteMap.h"
#include "world/Planet.h"
#include "world/Rect.h"

#include <algorithm>

// The body physics shared by the player and the cave creatures.
class Character {
public:
    Character();
    virtual ~Character();

    virtual int width() const = 0;
    virtual int height() const = 0;
    virtual Rect hitbox() const = 0;
    virtual int sprite() const = 0;
    virtual Rect boxh() const;
    virtual Rect boxv() const;

    bool collision(Rect const& rect) const;
    void bounceh(Rect const& wall, double bounce) {
        if (vx > 0) {
            x = wall.left - width() * 0.5;
        } else {
            x = wall.right + width() * 0.5;
        }
        vx = -bounce * vx;
    }
    void bouncev(Rect const& box, double bounce) {
        if (vy > 0) {
            grounded = true;
            y = box.top;
        } else {
            y = box.bottom + height();
        }
        vy = -bounce * vy;
    }
    void normalize_position(Planet const& planet);
    void set_position(double x, double y);
    double dist2(Character const& other) const;
    // Velocities are in px/ms, accelerations and friction in px/ms^2, elapsed in ms.
    // Inline, with cell(): every frame of every body, and of every flight the
    // route model tries, runs them.
    static double apply_friction(double friction, double velocity, unsigned int elapsed) {
        double const d = friction * elapsed;
        if (velocity > 0) {
            return std::max(velocity - d, 0.0);
        }
        return std::min(velocity + d, 0.0);
    }
    static double apply_acceleration(double acceleration, double limit, double velocity,
                                     unsigned int elapsed) {
        double const v = velocity + elapsed * acceleration;
        if (acceleration > 0) {
            return std::min(v, limit);
        }
        return std::max(v, -limit);
    }
    double ground_height(Planet const& planet) const;

    // The world box of the tile at a column and row.
    static Rect cell(int column, int row) {
        double const size = Planet::kTileSize;
        return Rect(size * column, size * row, size * (column + 1), size * (row + 1));
    }

    SpriteMap sprites;
    int facing = 1;
    bool grounded = true;
    double x = 0;
    double y = 0;
    double vx = 0;
    double vy = 0;
};
