/*
 * Runs a table of texts through parse_unsigned with inclusive bounds and checks both ways it
 * answers: an empty error with the number stored, or a message naming the range with the caller's
 * variable left untouched.
 */
#include "engine/UnsignedNumber.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

namespace {

struct Case {
    std::string text;
    std::uint64_t smallest;
    std::uint64_t largest;
    // Empty when the text must be refused.
    std::optional<std::uint64_t> value;
};

TEST(UnsignedNumber, TakesDigitsWithinItsRangeAndRefusesAllElse) {
    constexpr std::uint64_t kMax32 = 4294967295u;
    constexpr std::uint64_t kMax64 = UINT64_MAX;
    // 18446744073709551616 is 2^64 and 36893488147419103232 is twice that. Both would wrap to 0,
    // which lies inside 0..kMax64, so a range check made after the arithmetic could not catch
    // them. The last text is built with an explicit length of 3, so the NUL between 1 and 2
    // reaches the parser.
    Case const cases[] = {
        {"0", 0, kMax32, 0u},
        {"42", 0, kMax32, 42u},
        {"007", 0, kMax32, 7u},
        {"4294967295", 0, kMax32, kMax32},
        {"18446744073709551615", 0, kMax64, kMax64},
        {"5", 5, 5, 5u},
        {"4294967296", 0, kMax32, std::nullopt},
        {"18446744073709551616", 0, kMax64, std::nullopt},
        // Many digits must not wrap around to a small number.
        {"36893488147419103232", 0, kMax64, std::nullopt},
        {"99999999999999999999999999", 0, kMax64, std::nullopt},
        {"7", 0, 5, std::nullopt},
        {"0", 1, 10, std::nullopt},
        {"", 0, kMax32, std::nullopt},
        {"-1", 0, kMax32, std::nullopt},
        {"+1", 0, kMax32, std::nullopt},
        {" 1", 0, kMax32, std::nullopt},
        {"1 ", 0, kMax32, std::nullopt},
        {"1e3", 0, kMax32, std::nullopt},
        {"0x10", 0, kMax32, std::nullopt},
        {std::string("1\0"
                     "2",
                     3),
         0, kMax32, std::nullopt},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE("'" + c.text + "' in " + std::to_string(c.smallest) + ".." +
                     std::to_string(c.largest));
        // A marker that no accepted row yields, so the check after a refusal can tell whether
        // value was written.
        std::uint64_t value = 12345;
        std::string const error = parse_unsigned(c.text, c.smallest, c.largest, value);
        if (c.value) {
            EXPECT_EQ(error, "");
            EXPECT_EQ(value, *c.value);
        } else {
            EXPECT_EQ(error, "must be a whole number from " + std::to_string(c.smallest) + " to " +
                                 std::to_string(c.largest));
            EXPECT_EQ(value, 12345u);
        }
    }
}

}  // namespace
