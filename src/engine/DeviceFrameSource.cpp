#include "engine/DeviceFrameSource.h"

#include "engine/Game.h"

DeviceFrameSource::DeviceFrameSource(Game& game) : game(game) {}

bool DeviceFrameSource::next_frame(Input& /*input*/, unsigned int& elapsed) {
    // The game's own input is the one the devices update.
    return game.read_devices(elapsed);
}

bool DeviceFrameSource::live() const { return true; }
