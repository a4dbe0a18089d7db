#pragma once

// Decides how long the live frame loop waits before each frame. While vsync
// holds the loop to the display, it never waits. When there is no vsync, or
// the renderer claims vsync yet frames keep arriving far faster than the
// display can show them, frames begin one refresh period apart instead: the
// loop then neither burns a core nor hands the screens zero-length frames,
// in which a standing player is not yet grounded and a jump is lost.
class FramePacer {
public:
    // The rate, in Hz, assumed for a display that does not report its own.
    static constexpr int kDefaultRefresh = 60;
    // Frames in a row shorter than half a period that show a claimed vsync
    // is not waiting. Half a second of them at 60 Hz, which a display that
    // does wait never produces: after one late frame it gives at most one
    // short frame before the next refresh.
    static constexpr int kShortFramesToPace = 30;
    // Flips in a row that block for a quarter period or more, which show that
    // a claimed vsync waits again: a minimised window's vsync may stop waiting
    // and start again when it is restored. Pacing on top of a vsync that
    // waits would halve the rate, so it stops after these.
    static constexpr int kBlockingFlipsToTrust = 30;

    // `vsync`: the renderer says it waits for the display. `refresh_hz`: the
    // display's rate, zero or less when unknown.
    FramePacer(bool vsync, int refresh_hz);

    // The display moved or changed its mode.
    void set_refresh_rate(int refresh_hz);
    // How many ms to wait, from `now` (ms, from any fixed origin), before the
    // next frame begins: while pacing, until its slot a period after the
    // previous one.
    double wait_before_frame(double now) const;
    // A frame begins at `now`. One that begins a little late, as sleeps wake,
    // keeps the schedule, so that the rate stays the display's; one late by a
    // quarter period or more starts a new schedule rather than a rush of short
    // frames to catch up. Frames are thus never closer than 3/4 of a period.
    void begin_frame(double now);
    // The frame's picture took `blocked` ms to flip to the display.
    void flipped(double blocked);
    bool pacing() const;
    // One refresh period, in ms.
    double period() const;

private:
    bool vsync_claimed;
    bool paced;
    double frame_period;
    bool started = false;
    // When the previous frame began (unpaced) or its slot did (paced), in ms.
    double previous = 0.0;
    int short_frames = 0;
    int blocking_flips = 0;
};
