#include "engine/UniformInt.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>
#include <stdexcept>
#include <vector>

namespace {

// Hands out a fixed list of outputs and counts how many were taken.
struct ScriptedEngine {
    static constexpr std::uint32_t min() { return 0; }
    static constexpr std::uint32_t max() { return 0xFFFFFFFFu; }

    std::vector<std::uint32_t> outputs;
    std::size_t taken = 0;

    std::uint32_t operator()() {
        if (taken == outputs.size()) throw std::out_of_range("engine ran dry");
        return outputs[taken++];
    }
};

struct Case {
    int low;
    int high;
    std::vector<std::uint32_t> outputs;
    int expected;
    std::size_t taken;
};

}  // namespace

TEST(UniformInt, ReducesByScalingAndRedrawsPastTheLastFullMultiple) {
    const std::vector<Case> cases = {
        // 0..99: scale 42949672, outputs from 100 * scale = 4294967200 on are drawn again.
        {0, 99, {2147483600u}, 50, 1},  // a multiply-shift reduction would give 49 here
        {0, 99, {42949671u}, 0, 1},
        {0, 99, {42949672u}, 1, 1},
        {0, 99, {4294967199u}, 99, 1},
        {0, 99, {4294967200u, 4294967295u, 85899344u}, 2, 3},
        // 0..255: scale 16777215, redrawn from 4294967040.
        {0, 255, {16777214u}, 0, 1},
        {0, 255, {16777215u}, 1, 1},
        {0, 255, {4294967039u}, 255, 1},
        {0, 255, {4294967040u, 0u}, 0, 2},
        // 0..1023: scale 4194303, redrawn from 4294966272.
        {0, 1023, {4194302u}, 0, 1},
        {0, 1023, {4194303u}, 1, 1},
        {0, 1023, {4294966271u}, 1023, 1},
        {0, 1023, {4294966272u, 4294967295u, 4194303u}, 1, 3},
        // The low end shifts the result; negative ranges work the same way.
        {5, 7, {4294967295u, 1431655765u}, 6, 2},
        {-3, 3, {0u}, -3, 1},
        {-3, 3, {4294967288u}, 3, 1},
        {-3, 3, {4294967292u, 613566756u}, -2, 2},  // 7 * 613566756 = 4294967292
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.low << ".." << c.high << " first output " << c.outputs.front());
        ScriptedEngine engine{c.outputs};
        EXPECT_EQ(UniformInt(c.low, c.high)(engine), c.expected);
        EXPECT_EQ(engine.taken, c.taken);
    }
}

TEST(UniformInt, TheWholeIntRangeTakesEachOutputAsItIs) {
    constexpr int kLow = std::numeric_limits<int>::min();
    constexpr int kHigh = std::numeric_limits<int>::max();
    ScriptedEngine engine{{0u, 4294967295u, 2147483648u}};
    EXPECT_EQ(UniformInt(kLow, kHigh)(engine), kLow);
    EXPECT_EQ(UniformInt(kLow, kHigh)(engine), kHigh);
    EXPECT_EQ(UniformInt(kLow, kHigh)(engine), 0);
    EXPECT_EQ(engine.taken, 3u);
}

TEST(UniformInt, DrawsFromTheGamesEngineOneOutputAtATime) {
    std::mt19937 engine(20240611u);
    std::mt19937 mirror = engine;
    for (int i = 0; i < 1000; ++i) {
        const std::uint32_t raw = mirror();
        if (raw >= 4294967200u) continue;  // rare redraw: the mirror skips it as well
        EXPECT_EQ(UniformInt(0, 99)(engine), static_cast<int>(raw / 42949672u));
    }
}

// Only engines of all the 32-bit values are taken (tests/refused/ shows a
// narrower one does not compile).
static_assert(UniformInt::kTakes<std::mt19937>);
static_assert(UniformInt::kTakes<ScriptedEngine>);
static_assert(!UniformInt::kTakes<std::minstd_rand>);  // 1 to 2^31 - 2
static_assert(!UniformInt::kTakes<std::mt19937_64>);
static_assert(!UniformInt::kTakes<std::ranlux24>);  // 24 bits
