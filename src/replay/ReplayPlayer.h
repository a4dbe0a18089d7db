#pragma once

#include "engine/FrameSource.h"

#include <SDL.h>

#include <cstdint>
#include <vector>

class ReplayReader;

// Hands out the frames of a replay in place of the devices and the clock.
// Paced, it waits until each frame's recorded time has passed, so the game
// plays at the speed it was recorded; unpaced, it runs as fast as the game
// can. Either way it stops early on a quit request: the window closed, a
// quit key or controller button went down, or SIGINT or SIGTERM, which SDL turns into one.
class ReplayPlayer : public FrameSource {
public:
    ReplayPlayer(ReplayReader& reader, bool paced);

    bool next_frame(Input& input, unsigned int& elapsed) override;
    // The keys that quit the live game stop the replay too.
    void set_quit_keys(std::vector<SDL_Scancode> keys);
    // And so do its quitting controller buttons.
    void set_quit_pad_buttons(std::vector<SDL_GameControllerButton> buttons);

    // Whether a quit request ended the replay before its last frame.
    bool stopped() const;

private:
    // Whether the player asked to quit; the devices are not read while a
    // replay plays, so every other event is dropped.
    bool quit_requested();

    ReplayReader& reader;
    std::vector<SDL_Scancode> quit_keys;
    std::vector<SDL_GameControllerButton> quit_pad_buttons;
    bool paced;
    bool started = false;
    bool stopped_early = false;
    unsigned int unchecked_frames = 0;
    std::uint64_t start_ticks = 0;
    std::uint64_t recorded = 0;
};
