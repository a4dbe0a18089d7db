#pragma once

#include "engine/HeadlessDevices.h"
#include "input_audio/Audio.h"

#include <SDL.h>

// An audio device on SDL's dummy driver; sample files need not exist, the
// device still counts what the game asked to hear.
struct SdlAudio {
    struct Subsystem {
        Subsystem()
            : ready((HeadlessDevices::choose_drivers(), SDL_InitSubSystem(SDL_INIT_AUDIO) == 0)) {}
        ~Subsystem() {
            if (ready) {
                SDL_QuitSubSystem(SDL_INIT_AUDIO);
            }
        }
        Subsystem(Subsystem const&) = delete;
        Subsystem& operator=(Subsystem const&) = delete;
        bool ready;
    };

    // Declared first so that SDL's audio outlives the device.
    Subsystem subsystem;
    Audio audio{Audio::Config{}};
};
