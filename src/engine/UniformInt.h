#pragma once

#include <cstdint>
#include <random>

// An integer draw in [low, high] from a 32-bit engine, reduced by scaling:
// with n = high - low + 1 and scale = floor(4294967295 / n), outputs at or
// above n * scale are drawn again and the result is low + output / scale.
// The game's content depends on this exact reduction (the standard library's
// own distribution may use another one), so every integer draw goes through here.
class UniformInt {
public:
    UniformInt(int low, int high) : low(low), high(high) {}

    // Whether `Engine` gives every 32-bit value and no other. A narrower one
    // (std::minstd_rand stops below 2^31) would never reach the upper results,
    // a wider one would be drawn again almost always.
    template <typename Engine>
    static constexpr bool kTakes = Engine::min() == 0 && Engine::max() == 0xFFFFFFFFull;

    // Any engine whose outputs are all the 32-bit values; the game passes its std::mt19937.
    template <typename Engine>
    int operator()(Engine& engine) const {
        static_assert(kTakes<Engine>, "UniformInt draws from an engine of exactly 32 bits");
        const std::uint64_t n =
            static_cast<std::uint64_t>(static_cast<std::int64_t>(high) - low) + 1;
        // The whole 32-bit range: every output is a result as it stands
        // (the scale would be 0 and every output drawn again forever).
        if (n > 0xFFFFFFFFull) {
            return static_cast<int>(static_cast<std::int64_t>(low) +
                                    static_cast<std::int64_t>(engine()));
        }
        const std::uint64_t scale = 0xFFFFFFFFull / n;
        const std::uint64_t past = n * scale;
        std::uint64_t output;
        do {
            output = engine();
        } while (output >= past);
        return static_cast<int>(static_cast<std::int64_t>(low) +
                                static_cast<std::int64_t>(output / scale));
    }

private:
    int low;
    int high;
};
