#pragma once

#include "actors/Character.h"

class Audio;
class Graphics;
class Planet;

// The space traveller the user steers across a planet.
class Player : public Character {
public:
    // Speeds in pixels per millisecond, accelerations per millisecond squared.
    static constexpr double kAirAcceleration = 0.0002;
    static constexpr double kTopSpeed = 0.14;
    static constexpr double kTopFallSpeed = 0.5;
    static constexpr double kJumpVelocity = -0.35;
    static constexpr double kJumpCut = -0.15;
    // The jetpack only fires this many pixels or more above the ground.
    static constexpr double kJetpackHeight = 32;

    Player();
    ~Player() override;

    int width() const override;
    int height() const override;
    Rect hitbox() const override;
    int sprite() const override;
    Rect boxh() const override;
    Rect boxv() const override;

    // The planet's pull on the player, in pixels per millisecond squared.
    static double gravity(Planet const& planet);

    void move_left();
    void move_right();
    void stop();
    void jump();
    void cut_jump();
    void duck();
    void stand();

    void update(Planet const& planet, Audio& audio, unsigned int elapsed);
    void updatex(Planet const& planet, unsigned int elapsed);
    void updatey(Planet const& planet, Audio& audio, unsigned int elapsed);
    void draw(Graphics& graphics, int x_offset, int y_offset) const;

    int direction = 0;
    int walk_timer = 0;
    bool ducking = false;
};
