/*
 * Caps the frame time: a 200 ms stall steps as 64.
 */
#include "actors/PlayerCommands.h"

#include "actors/Player.h"
#include "world/Planet.h"

#include <algorithm>

unsigned int PlayerCommands::frame_time(unsigned int elapsed) {
    return std::min(elapsed, kLongestFrame);
}
