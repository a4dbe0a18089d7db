#pragma once

#include "actors/Player.h"
#include "world/Planet.h"

// The rule that turns one frame's buttons into the player's commands. The
// planet screen, the route model and the bot all step the player through it,
// so a move the model or the bot tries is the move the game makes.
class PlayerCommands {
public:
    // The planet screen cuts longer frames to this, so that a stall never
    // carries the player through a wall.
    static constexpr unsigned int kLongestFrame = 64;  // ms
    // Where the planet screen drops the player: the middle of the planet's
    // width (1024 tiles of 16 px), above the sky.
    static constexpr double kLandingX = 8192;  // px
    static constexpr double kLandingY = -100;  // px

    // The buttons of one frame, as the player's body reads them.
    struct Buttons {
        bool left = false;
        bool right = false;
        bool down = false;
        // The jump button went down, or up, since the last frame.
        bool jump_pressed = false;
        bool jump_released = false;
    };

    // What a press of the jump button did.
    enum class Jet { None, Jumped, Boosted, Refused };

    // Applies one frame's buttons to the player. A press in the air high
    // enough above the ground fires the jetpack when `charged`, else it is
    // refused; the caller spends the charge and plays the sounds.
    static Jet apply(Player& player, Planet const& planet, Buttons const& buttons, bool charged);
    // The frame time the planet screen steps: `elapsed` cut to the longest frame.
    static unsigned int frame_time(unsigned int elapsed);
    // Brings a player who crossed the planet's seam back onto the planet;
    // returns how far it moved it (px), so that a camera can follow.
    static double wrap_seam(Player& player);
};

// Inline, with wrap_seam(): every frame of every flight the route model tries
// runs them.
inline PlayerCommands::Jet PlayerCommands::apply(Player& player, Planet const& planet,
                                                 Buttons const& buttons, bool charged) {
    if (buttons.down) {
        player.duck();
    } else {
        player.stand();
    }

    if (buttons.left) {
        player.move_left();
    } else if (buttons.right) {
        player.move_right();
    } else {
        player.stop();
    }

    Jet jet = Jet::None;
    if (buttons.jump_pressed) {
        if (player.grounded) {
            player.jump();
            jet = Jet::Jumped;
        } else if (player.ground_height(planet) >= Player::kJetpackHeight) {
            if (charged) {
                player.jump();
                jet = Jet::Boosted;
            } else {
                jet = Jet::Refused;
            }
        }
    }
    if (buttons.jump_released) player.cut_jump();
    return jet;
}

inline double PlayerCommands::wrap_seam(Player& player) {
    if (player.x < 0) {
        player.x += Planet::kWidth;
        return Planet::kWidth;
    }
    if (player.x > Planet::kWidth) {
        player.x -= Planet::kWidth;
        return -Planet::kWidth;
    }
    return 0;
}
