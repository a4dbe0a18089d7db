#pragma once

#include "engine/FrameSource.h"

class ReplayWriter;

// Hands out the frames of another frame source (the devices and the clock, or
// a program that plays the game) and writes every one of them.
class ReplayRecorder : public FrameSource {
public:
    ReplayRecorder(FrameSource& source, ReplayWriter& writer);

    bool next_frame(Input& input, unsigned int& elapsed) override;
    bool live() const override;

private:
    FrameSource& source;
    ReplayWriter& writer;
};
