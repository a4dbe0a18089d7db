#pragma once

#include <SDL.h>
#include <SDL_mixer.h>

// Waits, up to five seconds, until the music's fade is `wanted`: the mixer's
// own thread runs the fades in real time.
inline bool wait_for_fading(Mix_Fading wanted) {
    for (int waited = 0; waited < 5000; waited += 10) {
        if (Mix_FadingMusic() == wanted) return true;
        SDL_Delay(10);
    }
    return false;
}
