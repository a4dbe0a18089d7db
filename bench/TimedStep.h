#pragma once

#include "engine/Game.h"

#include <chrono>
#include <thread>

// One step of the real loop timed on the wall clock, as a player feels it:
// whether the game goes on, how long the step took, and when it began, so
// that the next can be paced as the live loop paces it.
struct TimedStep {
    bool going_on = false;
    double ms = 0;
    std::chrono::steady_clock::time_point start;

    static TimedStep of(Game& game) {
        TimedStep step;
        step.start = std::chrono::steady_clock::now();
        step.going_on = game.step();
        step.ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - step.start)
                .count();
        return step;
    }

    // Waits until `frame` ms after the step began.
    void pace(unsigned int frame) const {
        std::this_thread::sleep_until(start + std::chrono::milliseconds(frame));
    }
};
