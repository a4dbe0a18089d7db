/*
 * A Character with its own state, timer and random generator; the seed decides how its dives vary
 * in speed.
 */
#pragma once

#include "actors/Character.h"

#include <random>

class Audio;
class Graphics;
class Planet;

// A bat-like cave creature: hangs under rock, swoops at the player, hangs again.
class Enemy : public Character {
public:
    enum State : int { Perched = 0, Swooping = 1, Resting = 2 };

    Enemy(double x, double y, unsigned int seed);
    ~Enemy() override;

    int width() const override;
    int height() const override;
    Rect hitbox() const override;
    int sprite() const override;
    Rect boxh() const override;
    Rect boxv() const override;

    void update(Audio& audio, Planet const& planet, Character const& target, unsigned int elapsed);
    bool can_see(Character const& target) const;
    void swoop(Planet const& planet, Character const& target);
    void move(Planet const& planet, unsigned int elapsed);
    void land();
    void draw(Graphics& graphics, int x_offset, int y_offset) const;

    int state = Perched;
    // In ms: runs the wing beat while Swooping and the rest while Resting; land sets it back to 0.
    int timer = 0;
    // In px/ms^2, negative for up; swoop sets it and land clears it.
    double ay = 0;
    std::mt19937 rng;
};
