#pragma once

#include "engine/Graphics.h"

#include <string>

// SDL's drivers that need no display and no sound card: a real window,
// renderer and audio device that nobody sees or hears, for fast replays, the
// programs that play the game by themselves, the tests and the benchmarks.
class HeadlessDevices {
public:
    // Chooses those drivers before SDL starts, except where the caller's
    // environment already names others. Without framebuffer acceleration the
    // software renderer's window stays a plain surface, so no GL stack is
    // loaded and unloaded for nothing.
    static void choose_drivers();
    // A windowed, unaccelerated device without vsync: a picture that can be
    // read back, and a loop that nothing waits for but its frame source.
    static Graphics::Config graphics(std::string title, int width = Graphics::kViewWidth,
                                     int height = Graphics::kViewHeight);
};
