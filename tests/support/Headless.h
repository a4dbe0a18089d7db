#pragma once

#include <SDL.h>

#include <cstdlib>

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
