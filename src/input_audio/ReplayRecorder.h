#pragma once

#include "engine/FrameSource.h"

class Game;
class ReplayWriter;

// Plays from the devices and the clock, as the game does by itself, and
// writes every frame it hands out.
class ReplayRecorder : public FrameSource {
public:
    ReplayRecorder(Game& game, ReplayWriter& writer);

    bool next_frame(Input& input, unsigned int& elapsed) override;

private:
    Game& game;
    ReplayWriter& writer;
};
