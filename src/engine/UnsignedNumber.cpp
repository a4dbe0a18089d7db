#include "engine/UnsignedNumber.h"

namespace {

// Reads the digits of `text` into `number`; false when there are none, when
// anything else is there, or when the number passes `largest`.
bool read_digits(std::string const& text, std::uint64_t largest, std::uint64_t& number) {
    if (text.empty()) return false;
    number = 0;
    for (char const c : text) {
        if (c < '0' || c > '9') return false;
        auto const digit = static_cast<std::uint64_t>(c - '0');
        // Checked before multiplying, so that no number of digits can wrap around.
        if (digit > largest || number > (largest - digit) / 10) return false;
        number = number * 10 + digit;
    }
    return true;
}

}  // namespace

std::string parse_unsigned(std::string const& text, std::uint64_t smallest, std::uint64_t largest,
                           std::uint64_t& value) {
    std::uint64_t number = 0;
    if (!read_digits(text, largest, number) || number < smallest)
        return "must be a whole number from " + std::to_string(smallest) + " to " +
               std::to_string(largest);
    value = number;
    return {};
}
