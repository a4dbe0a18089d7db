// Must not compile: std::minstd_rand gives outputs below 2^31 only, so a
// reduction made for 32 bits would never reach the upper half of a range.
#include "engine/UniformInt.h"

#include <random>

int draw_from_a_narrow_engine() {
    std::minstd_rand engine;
    return UniformInt(16, 17)(engine);
}
