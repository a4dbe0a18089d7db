#include "replay/ReplayPlayer.h"

#include "input_audio/Input.h"
#include "replay/ReplayReader.h"

#include <SDL.h>

#include <algorithm>

namespace {

// How long a paced replay waits at most before it looks at the window again.
constexpr std::uint64_t kLongestWait = 50;

}  // namespace

ReplayPlayer::ReplayPlayer(ReplayReader& reader, bool paced) : reader(reader), paced(paced) {}

bool ReplayPlayer::next_frame(Input& input, unsigned int& elapsed) {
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
    // The devices are not read while a replay plays, but the window still
    // closes, even during a long recorded pause; every other event is dropped.
    for (;;) {
        SDL_PumpEvents();
        bool const quit = SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_QUIT, SDL_QUIT) > 0;
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        if (quit) return false;
        std::uint64_t const now = SDL_GetTicks64();
        if (now >= due) return true;
        SDL_Delay(static_cast<Uint32>(std::min<std::uint64_t>(due - now, kLongestWait)));
    }
}
