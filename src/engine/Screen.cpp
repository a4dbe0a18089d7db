#include "engine/Screen.h"

#include <cstdint>
#include <limits>

Screen::Screen() : frame_times{}, frame_index(0) {}

Screen::~Screen() = default;

Screen* Screen::next_screen() const { return nullptr; }

std::string Screen::get_music_track() const { return std::string(); }

void Screen::digest(Hasher&) const {}

bool Screen::ready() const { return true; }

void Screen::draw_waiting(Graphics&, unsigned int) const {}

void Screen::count_frame(unsigned int elapsed) {
    frame_times[frame_index] = elapsed;
    frame_index = (frame_index + 1) % frame_times.size();
}

float Screen::fps() const {
    // Thirty frames of up to 2^32 - 1 ms each cannot overflow 64 bits.
    std::uint64_t sum = 0;
    for (unsigned int time : frame_times) sum += time;
    if (sum == 0) return std::numeric_limits<float>::infinity();
    // 30 frames of 1000 ms each per second, over the milliseconds they took.
    return 30000.0f / static_cast<float>(sum);
}
