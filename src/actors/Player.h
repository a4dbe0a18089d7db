#pragma once

#include "actors/Character.h"

class Audio;
class Graphics;
class Planet;

// The space traveller the user steers across a planet.
class Player : public Character {
public:
    // Positions are in px, times in ms; y grows downwards.
    static constexpr double kAirAcceleration = 0.0002;  // px/ms^2
    static constexpr double kTopSpeed = 0.14;           // px/ms
    static constexpr double kTopFallSpeed = 0.5;        // px/ms
    static constexpr double kJumpVelocity = -0.35;      // px/ms
    static constexpr double kJumpCut = -0.15;           // px/ms
    // The jetpack only fires this high or more above the ground.
    static constexpr double kJetpackHeight = 32;  // px

    // The player's box, over its feet at (x, y). The hitbox and the side box
    // (walls) reach kHalfWidth each side of x; the box that meets floors and
    // ceilings only kFeetHalfWidth, so that a wall beside the player never
    // counts as a floor.
    static constexpr int kHalfWidth = 8;      // px
    static constexpr int kFeetHalfWidth = 4;  // px
    // kHeight tall, kLowHeight while ducking or rising fast.
    static constexpr int kHeight = 32;     // px
    static constexpr int kLowHeight = 28;  // px
    // The side box starts kHeadroom below the top and ends kStep above the
    // feet, so that floors and ceilings never count as walls: a ledge stops
    // the player sideways only when its top is more than kStep above the feet.
    static constexpr int kHeadroom = 8;  // px
    static constexpr int kStep = 4;      // px

    Player();
    ~Player() override;

    int width() const override;
    int height() const override;
    Rect hitbox() const override;
    int sprite() const override;
    Rect boxh() const override;
    Rect boxv() const override;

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
    // One frame of update() without its sound, for models that try moves;
    // true when the body hit a floor or ceiling hard enough to bonk.
    bool move(Planet const& planet, unsigned int elapsed);
    // The same with the planet's gravity() worked out by the caller, once for
    // many frames.
    bool move(Planet const& planet, unsigned int elapsed, double pull);
    // updatey() without its sound.
    bool fall(Planet const& planet, unsigned int elapsed);
    bool fall(Planet const& planet, unsigned int elapsed, double pull);
    void draw(Graphics& graphics, int x_offset, int y_offset) const;
    // On the ground and not moving: where a move begins and ends.
    bool stands_still() const;

    int direction = 0;
    int walk_timer = 0;
    bool ducking = false;
};
