/*
 * Keeps a schedule of frame starts and switches between pacing and relying on vsync. A live frame
 * calls wait_before_frame, begin_frame and then flipped; begin_frame can turn pacing on, flipped
 * can turn it off.
 */
#include "engine/FramePacer.h"

#include <algorithm>

FramePacer::FramePacer(bool vsync, int refresh_hz)
    : vsync_claimed(vsync), paced(!vsync), frame_period(0.0) {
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
        // At 60 Hz a quarter period is about 4.2 ms: a frame 3 ms late keeps its slot, one 5 ms
        // late moves the schedule to now.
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

void FramePacer::flipped(double blocked) {
    if (!vsync_claimed || !paced) return;
    blocking_flips = blocked >= frame_period / 4 ? blocking_flips + 1 : 0;
    if (blocking_flips < kBlockingFlipsToTrust) return;
    paced = false;
    short_frames = 0;
    blocking_flips = 0;
}

bool FramePacer::pacing() const { return paced; }

double FramePacer::period() const { return frame_period; }
