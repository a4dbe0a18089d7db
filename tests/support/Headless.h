#pragma once

#include <SDL.h>

#include <cstdlib>

// SDL's headless drivers: a real window, renderer and audio device without a
// display. Variables already set by the caller (ctest sets them) win.
inline void use_headless_sdl() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_RENDER_DRIVER", "software", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
}
