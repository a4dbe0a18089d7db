#include "replay/ReplayPlayer.h"

#include "input_audio/Input.h"
#include "replay/ReplayReader.h"

#include <SDL.h>

#include <algorithm>
#include <utility>

namespace {

// How long a paced replay waits at most before it looks at the window again.
constexpr std::uint64_t kLongestWait = 50;
// An unpaced replay looks for a quit request every this many frames: a few
// microseconds of events against the tens of microseconds of 64 frames, and
// it still stops within a millisecond.
constexpr unsigned int kFramesBetweenLooks = 64;

}  // namespace

ReplayPlayer::ReplayPlayer(ReplayReader& reader, bool paced) : reader(reader), paced(paced) {}

bool ReplayPlayer::next_frame(Input& input, unsigned int& elapsed) {
    if (!paced && ++unchecked_frames >= kFramesBetweenLooks) {
        unchecked_frames = 0;
        if (quit_requested()) return false;
    }
    if (!reader.next()) return false;
    input.set_state(reader.state());
    elapsed = reader.elapsed();
    if (!paced) return true;

    if (!started) {
        started = true;
        start_ticks = SDL_GetTicks64();
    }
    recorded += elapsed;
    std::uint64_t const due = start_ticks + recorded;
    // The window still closes, even during a long recorded pause.
    for (;;) {
        if (quit_requested()) return false;
        std::uint64_t const now = SDL_GetTicks64();
        if (now >= due) return true;
        SDL_Delay(static_cast<Uint32>(std::min<std::uint64_t>(due - now, kLongestWait)));
    }
}

void ReplayPlayer::set_quit_keys(std::vector<SDL_Scancode> keys) { quit_keys = std::move(keys); }

void ReplayPlayer::set_quit_pad_buttons(std::vector<SDL_GameControllerButton> buttons) {
    quit_pad_buttons = std::move(buttons);
}

bool ReplayPlayer::stopped() const { return stopped_early; }

bool ReplayPlayer::quit_requested() {
    SDL_PumpEvents();
    bool quit = SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_QUIT, SDL_QUIT) > 0;
    SDL_Event event;
    while (!quit && SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_KEYDOWN, SDL_KEYDOWN) > 0) {
        quit = std::find(quit_keys.begin(), quit_keys.end(), event.key.keysym.scancode) !=
               quit_keys.end();
    }
    while (!quit && SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_CONTROLLERBUTTONDOWN,
                                   SDL_CONTROLLERBUTTONDOWN) > 0) {
        quit = std::find(quit_pad_buttons.begin(), quit_pad_buttons.end(),
                         static_cast<SDL_GameControllerButton>(event.cbutton.button)) !=
               quit_pad_buttons.end();
    }
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    stopped_early = stopped_early || quit;
    return quit;
}
