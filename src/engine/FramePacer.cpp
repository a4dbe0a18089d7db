#include "engine/FramePacer.h"

#include <algorithm>

FramePacer::FramePacer(bool vsync, int refresh_hz) : paced(!vsync), frame_period(0.0) {
    set_refresh_rate(refresh_hz);
}

void FramePacer::set_refresh_rate(int refresh_hz) {
    frame_period = 1000.0 / (refresh_hz > 0 ? refresh_hz : kDefaultRefresh);
}

double FramePacer::wait_before_frame(double now) const {
    if (!paced || !started) return 0.0;
    return std::max(0.0, previous + frame_period - now);
}

void FramePacer::begin_frame(double now) {
    if (started && paced) {
        double const slot = previous + frame_period;
        previous = now - slot < frame_period / 4 ? slot : now;
        return;
    }
    if (started) {
        short_frames = now - previous < frame_period / 2 ? short_frames + 1 : 0;
        paced = short_frames >= kShortFramesToPace;
    }
    started = true;
    previous = now;
}

bool FramePacer::pacing() const { return paced; }

double FramePacer::period() const { return frame_period; }
