#pragma once

#include <cstddef>
#include <limits>

class RandomSource;

// Opens a handle on the operating system's random source and stores it where
// `provider` points, trying a second time if the first attempt fails.
bool acquire_context(unsigned long long* provider);
bool acquire_context(RandomSource& source, unsigned long long* provider);

namespace Util {

// Hashes an enumeration by its integer value.
template <typename T>
struct CastHash {
    std::size_t operator()(T value) const { return static_cast<std::size_t>(value); }
};

// 32 random bits from the operating system; a new game is seeded with them.
unsigned int random_seed();
unsigned int random_seed(RandomSource& source);

// Fills `buffer` with `length` random bytes from the operating system.
// Returns `length` on success, 0 on any failure.
unsigned long long sysrandom(void* buffer, unsigned long long length);
unsigned long long sysrandom(RandomSource& source, void* buffer, unsigned long long length);

// `value` cut toward zero as static_cast<int> cuts it, but held at the ends of
// int's range where the cast would overflow; 0 for NaN. Positions far beyond
// the planet, such as a creature's that climbs for ever, stay defined.
// Inline: the player's collisions call it several times a frame, and the
// route models fly millions of frames a planet.
inline int saturate_int(double value) {
    // Well inside int's range, as nearly every value is: two comparisons,
    // which NaN fails too, instead of three.
    if (value > -2147483648.0 && value < 2147483647.0) return static_cast<int>(value);
    if (!(value == value)) return 0;
    if (value <= static_cast<double>(std::numeric_limits<int>::min())) {
        return std::numeric_limits<int>::min();
    }
    if (value >= static_cast<double>(std::numeric_limits<int>::max())) {
        return std::numeric_limits<int>::max();
    }
    return static_cast<int>(value);
}

// A timer advanced by `elapsed` milliseconds, held at the largest int.
inline int add_saturated(int timer, unsigned int elapsed) {
    long long const sum = static_cast<long long>(timer) + elapsed;
    return sum > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max()
                                                 : static_cast<int>(sum);
}

// A write to a pipe that nobody reads, or past the file-size limit, fails
// (EPIPE, EFBIG) and is reported by what wrote it, as a full disk is, instead
// of a signal ending the game. The entry point calls it before anything is
// written.
void let_writes_fail();

}  // namespace Util
