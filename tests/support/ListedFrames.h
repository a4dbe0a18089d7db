#pragma once

#include "engine/FrameSource.h"
#include "input_audio/Input.h"

#include <cstddef>
#include <utility>
#include <vector>

// Frames of listed lengths that hold exactly the listed buttons, as a program
// that plays the game gives them; the game ends after the last.
class ListedFrames : public FrameSource {
public:
    struct Frame {
        unsigned int elapsed;
        Input::ButtonSet held;
    };
    explicit ListedFrames(std::vector<Frame> frames) : frames(std::move(frames)) {}
    bool next_frame(Input& input, unsigned int& elapsed) override {
        if (next == frames.size()) return false;
        input.hold_only(frames[next].held);
        elapsed = frames[next++].elapsed;
        return true;
    }
    // How many frames were taken so far: a step that waited took none.
    std::size_t taken() const { return next; }

private:
    std::vector<Frame> frames;
    std::size_t next = 0;
};
