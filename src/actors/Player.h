#pragma once

#include "actors/Character.h"

#include <algorithm>

class Audio;
class Graphics;
class Planet;

// The space traveller the user steers across a planet.
class Player final : public Character {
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

    // Inline, with stands_still(): every frame of every flight the route
    // model tries steps the player through them.
    void move_left() {
        direction = -1;
        if (grounded) {
            facing = 0;
        }
    }
    void move_right() {
        direction = 1;
        if (grounded) {
            facing = 1;
        }
    }
    void stop() { direction = 0; }
    void jump() { vy = kJumpVelocity; }
    void cut_jump() { vy = std::max(vy, kJumpCut); }
    void duck() { ducking = true; }
    void stand() { ducking = false; }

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
    // Where a body standing on the floor row its feet are on can slide with
    // no buttons down and nothing but friction acting: the columns its side
    // box meets no rock in (px, from `open_left` to before `open_right`) and
    // those of the floor under its feet (from `floor_left` to before
    // `floor_right`), a few tiles each way, as the planet answers them.
    struct SlideSpan {
        bool known = false;
        double x = 0;  // px, where it was worked out
        double y = 0;  // px, the feet on the floor row
        int row = 0;
        int open_left = 0;
        int open_right = 0;
        int floor_left = 0;
        int floor_right = 0;
        // Whether the column left of the floor is open at the floor's row.
        bool gap_left = false;
    };
    SlideSpan slide_span(Planet const& planet) const;
    // One frame of move() for a body on the ground with no direction held and
    // not ducking, done without asking the planet when `span` shows what it
    // would answer: no wall met and the feet landing back on the floor, so
    // the body comes out bit for bit as move() leaves it. False, with nothing
    // changed, when the frame might go otherwise.
    bool slide(unsigned int elapsed, double pull, SlideSpan const& span);
    void draw(Graphics& graphics, int x_offset, int y_offset) const;
    // On the ground and not moving: where a move begins and ends.
    bool stands_still() const { return grounded && vx == 0; }

    int direction = 0;
    int walk_timer = 0;
    bool ducking = false;
};
