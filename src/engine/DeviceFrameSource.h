#pragma once

#include "engine/FrameSource.h"

class Game;

// The devices and the clock as a frame source, as the game reads them by
// itself: what a recording of live play wraps.
class DeviceFrameSource : public FrameSource {
public:
    explicit DeviceFrameSource(Game& game);

    bool next_frame(Input& input, unsigned int& elapsed) override;
    bool live() const override;

private:
    Game& game;
};
