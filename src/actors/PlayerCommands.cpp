#include "actors/PlayerCommands.h"

#include "actors/Player.h"
#include "world/Planet.h"

#include <algorithm>

PlayerCommands::Jet PlayerCommands::apply(Player& player, Planet const& planet,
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

unsigned int PlayerCommands::frame_time(unsigned int elapsed) {
    return std::min(elapsed, kLongestFrame);
}
