#pragma once

class Input;

// Where a frame's input and elapsed time come from when they do not come from
// the devices and the clock: a replay file, or a program that plays the game.
class FrameSource {
public:
    virtual ~FrameSource() = default;

    // Brings `input` to this frame's state and sets `elapsed` to its length in
    // milliseconds. False ends the game, as closing the window does.
    virtual bool next_frame(Input& input, unsigned int& elapsed) = 0;
    // Whether its frames are the devices' and the clock's, paced as they come
    // (so the shell keeps the window alive while a screen is not ready), or
    // computed ones, which may simply wait.
    virtual bool live() const;
};

inline bool FrameSource::live() const { return false; }
