#pragma once

#include "actors/Player.h"

class Audio;
class Planet;

// One frame of the planet screen's controls applied to the player's body with
// the player's own physics, so that the bot can try moves before making them.
class FrameModel {
public:
    // The part of the player's state that its next frames depend on.
    struct Body {
        double x = 0;
        double y = 0;
        double vx = 0;
        double vy = 0;
        bool grounded = false;
        bool jump_held = false;
        // Jetpack boosts the bot still allows itself.
        int boosts = 0;
    };

    // The buttons the bot holds during one frame.
    struct Controls {
        int direction = 0;
        bool jump = false;
    };

    static constexpr unsigned int kFrame = 16;

    FrameModel(Planet const& planet, Audio& audio);

    static Body body_of(Player const& player, bool jump_held, int boosts);
    // One frame as the planet screen runs it. A press that would fire the
    // jetpack with no boost allowed is refused: false, `body` unchanged.
    bool step(Body& body, Controls controls);
    // Whether the real player is where the model put the body.
    static bool matches(Body const& body, Player const& player);
    double ground_height(Body const& body);
    double gravity() const;

private:
    void load(Body const& body);

    Planet const& planet;
    Audio& audio;
    Player scratch;
};
