/*
 * Runs the seed and random-byte helpers against a scripted source whose acquire, generate and
 * release steps can each be told to fail. The script counts calls and keeps the handles it is
 * given back, and the tests compare that record with the returned value. Errors are reported on
 * stderr, so each test captures stderr around the call and compares the text whole. One test draws
 * from the real system source; the parameterised suite at the end sends the same three failures
 * through both sysrandom and random_seed.
 */
#include "engine/RandomSource.h"
#include "engine/Util.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

namespace {

// A random source whose steps fail on request and that hands out 1, 2, 3, ...
class ScriptedSource : public RandomSource {
public:
    // The number of acquire calls, counted from the first, that fail: 1 lets a second attempt
    // succeed, 2 defeats both attempts.
    int failing_acquires = 0;
    bool generate_fails = false;
    bool release_fails = false;

    // The record the tests read back. The handle is computed from acquires, so a source must be
    // fresh for the expected 41 and 42 to come out.
    int acquires = 0;
    std::vector<bool> second_attempts;
    int generates = 0;
    std::vector<unsigned long long> released;

    bool acquire(unsigned long long* handle, bool second_attempt) override {
        // Counting comes before the failure test, so the handle carries the number of the call
        // that succeeded: 41 for the first call, 42 when the first fails and the second works. A
        // failed call leaves the handle untouched.
        ++acquires;
        second_attempts.push_back(second_attempt);
        if (acquires <= failing_acquires) return false;
        *handle = 40 + static_cast<unsigned long long>(acquires);
        return true;
    }
    bool generate(unsigned long long handle, void* buffer, unsigned long long length) override {
        ++generates;
        // Catches a caller that passes on anything but the handle from the latest acquire.
        EXPECT_EQ(handle, 40 + static_cast<unsigned long long>(acquires));
        auto* bytes = static_cast<unsigned char*>(buffer);
        // The buffer is filled even when failure is reported, so only the return value tells the
        // caller that the step went wrong.
        for (unsigned long long i = 0; i < length; ++i)
            bytes[i] = static_cast<unsigned char>(i + 1);
        return !generate_fails;
    }
    bool release(unsigned long long handle) override {
        // Recorded before the result is chosen, so a release that fails still counts as an
        // attempt.
        released.push_back(handle);
        return !release_fails;
    }
};

// These are compared whole, newline included, so a message printed twice fails the test as surely
// as a missing one.
constexpr char kAcquireMessage[] = "Unable to initialize windows crypto library\n";
constexpr char kGenerateMessage[] = "Unable to generate random bytes\n";
constexpr char kReleaseMessage[] = "Unable to release windows crypto library\n";

TEST(RandomSeed, TwoSeedsFromTheSystemDiffer) {
    testing::internal::CaptureStderr();
    unsigned int const first = Util::random_seed();
    unsigned int second = Util::random_seed();
    // One chance in four billion of a fair repeat; a third draw settles it.
    if (second == first) second = Util::random_seed();
    EXPECT_NE(first, second);
    unsigned char buffer[64] = {};
    // Success returns the number of bytes asked for, here 64; the failure cases below expect 0.
    EXPECT_EQ(Util::sysrandom(buffer, sizeof buffer), sizeof buffer);
    unsigned char const zeros[64] = {};
    EXPECT_NE(std::memcmp(buffer, zeros, sizeof buffer), 0);
    unsigned long long provider = 0;
    EXPECT_TRUE(acquire_context(&provider));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST(RandomSeed, SeedIsTheFourBytesReadLittleEndian) {
    ScriptedSource source;
    testing::internal::CaptureStderr();
    // The source gives bytes 1, 2, 3, 4 and the first is the lowest: 1 + 2 * 256 + 3 * 65536 + 4 *
    // 16777216 is 0x04030201.
    EXPECT_EQ(Util::random_seed(source), 0x04030201u);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(source.acquires, 1);
    EXPECT_EQ(source.released, (std::vector<unsigned long long>{41}));
}

TEST(RandomSeed, AcquiringIsTriedOnceMore) {
    ScriptedSource source;
    source.failing_acquires = 1;
    testing::internal::CaptureStderr();
    EXPECT_EQ(Util::random_seed(source), 0x04030201u);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    // The second attempt must announce itself as such through the flag.
    EXPECT_EQ(source.second_attempts, (std::vector<bool>{false, true}));
    // Only the handle of the attempt that worked is given back, and only once.
    EXPECT_EQ(source.released, (std::vector<unsigned long long>{42}));

    ScriptedSource direct;
    // Two failures use up both attempts, so the count must stop at 2 without a third.
    direct.failing_acquires = 2;
    unsigned long long provider = 0;
    EXPECT_FALSE(acquire_context(direct, &provider));
    EXPECT_EQ(direct.acquires, 2);
}

// One failing step together with what it must leave behind: the text on stderr and how often
// generate and release were reached.
struct FailureCase {
    std::string name;
    int failing_acquires;
    bool generate_fails;
    bool release_fails;
    std::string message;
    int generates;
    std::size_t releases;
};

// GoogleTest finds this by argument lookup and prints the name in place of the raw bytes of the
// struct.
void PrintTo(FailureCase const& c, std::ostream* out) { *out << c.name; }

class RandomFailure : public ::testing::TestWithParam<FailureCase> {
protected:
    // Returns a new source each time, so counts never carry over from one test to the next.
    ScriptedSource source() const {
        ScriptedSource source;
        source.failing_acquires = GetParam().failing_acquires;
        source.generate_fails = GetParam().generate_fails;
        source.release_fails = GetParam().release_fails;
        return source;
    }
};

TEST_P(RandomFailure, SysrandomReportsTheStepOnceAndReturnsZero) {
    ScriptedSource scripted = source();
    unsigned char buffer[8] = {};
    testing::internal::CaptureStderr();
    EXPECT_EQ(Util::sysrandom(scripted, buffer, sizeof buffer), 0u);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), GetParam().message);
    EXPECT_EQ(scripted.generates, GetParam().generates);
    EXPECT_EQ(scripted.released.size(), GetParam().releases);
}

TEST_P(RandomFailure, RandomSeedReportsTheStepOnceAndStillGivesASeed) {
    ScriptedSource scripted = source();
    testing::internal::CaptureStderr();
    unsigned int const seed = Util::random_seed(scripted);
    // For a failed acquire or generate only the report and the release count are checked, since
    // the seed's value is not fixed then.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), GetParam().message);
    // The bytes were generated when only the release failed; they are the seed.
    if (GetParam().release_fails) {
        EXPECT_EQ(seed, 0x04030201u);
    }
    EXPECT_EQ(scripted.released.size(), GetParam().releases);
}

// Acquire needs 2 failures because a single one is retried and succeeds. With no handle acquired,
// nothing may be generated or released, hence the two zeros in that row.
INSTANTIATE_TEST_SUITE_P(
    Steps, RandomFailure,
    ::testing::Values(FailureCase{"Acquire", 2, false, false, kAcquireMessage, 0, 0},
                      // The handle is still given back, silently.
                      FailureCase{"Generate", 0, true, false, kGenerateMessage, 1, 1},
                      FailureCase{"Release", 0, false, true, kReleaseMessage, 1, 1}),
    [](::testing::TestParamInfo<FailureCase> const& info) { return info.param.name; });

}  // namespace
