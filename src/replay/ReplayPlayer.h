#pragma once

#include "engine/FrameSource.h"

#include <cstdint>

class ReplayReader;

// Hands out the frames of a replay in place of the devices and the clock.
// Paced, it waits until each frame's recorded time has passed, so the game
// plays at the speed it was recorded, and ends early when the window is
// closed; unpaced, it runs as fast as the game can.
class ReplayPlayer : public FrameSource {
public:
    ReplayPlayer(ReplayReader& reader, bool paced);

    bool next_frame(Input& input, unsigned int& elapsed) override;

private:
    ReplayReader& reader;
    bool paced;
    bool started = false;
    std::uint64_t start_ticks = 0;
    std::uint64_t recorded = 0;
};
