#pragma once

#include "engine/SpriteMap.h"
#include "world/Rect.h"

class Planet;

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
    void bounceh(Rect const& wall, double bounce);
    void bouncev(Rect const& box, double bounce);
    void normalize_position(Planet const& planet);
    void set_position(double x, double y);
    double dist2(Character const& other) const;
    // Velocities are in px/ms, accelerations and friction in px/ms^2, elapsed in ms.
    static double apply_friction(double friction, double velocity, unsigned int elapsed);
    static double apply_acceleration(double acceleration, double limit, double velocity,
                                     unsigned int elapsed);
    double ground_height(Planet const& planet) const;

    // The world box of the tile at a column and row.
    static Rect cell(int column, int row);

    SpriteMap sprites;
    int facing = 1;
    bool grounded = true;
    double x = 0;
    double y = 0;
    double vx = 0;
    double vy = 0;
};
