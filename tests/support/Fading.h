#pragma once

#include <SDL.h>
#include <SDL_mixer.h>

// Waits until the music's fade is `wanted`: the mixer's own thread runs the
// fades in real time, which a loaded machine may stretch many times over, so
// only a fade that never comes (a minute) fails.
inline bool wait_for_fading(Mix_Fading wanted) {
    for (int waited = 0; waited < 60000; waited += 10) {
        if (Mix_FadingMusic() == wanted) return true;
        SDL_Delay(10);
    }
    return false;
}
