#pragma once

#include "engine/Graphics.h"

#include <SDL.h>

#include <cstdlib>
#include <string>
#include <utility>

// SDL's headless drivers: a real window, renderer and audio device without a
// display. Variables already set by the caller win. Without framebuffer
// acceleration the software renderer's window stays a plain surface, so no
// GL stack is loaded and unloaded behind the tests' backs.
inline void use_headless_sdl() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_RENDER_DRIVER", "software", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 0);
}

// A windowed, unaccelerated device without vsync on the headless drivers:
// a picture that can be read back and a loop that never waits.
inline Graphics::Config headless_graphics_config(std::string title,
                                                 int width = Graphics::kViewWidth,
                                                 int height = Graphics::kViewHeight) {
    Graphics::Config config;
    config.fullscreen = false;
    config.accelerated = false;
    config.vsync = false;
    config.title = std::move(title);
    config.width = width;
    config.height = height;
    return config;
}
