#include "engine/UnsignedNumber.h"

std::string parse_unsigned(std::string const& text, std::uint64_t smallest, std::uint64_t largest,
                           std::uint64_t& value) {
    std::string const rule = "must be a whole number from " + std::to_string(smallest) + " to " +
                             std::to_string(largest);
    if (text.empty()) return rule;
    std::uint64_t number = 0;
    for (char const c : text) {
        if (c < '0' || c > '9') return rule;
        auto const digit = static_cast<std::uint64_t>(c - '0');
        // Checked before multiplying, so that no number of digits can wrap around.
        if (digit > largest || number > (largest - digit) / 10) return rule;
        number = number * 10 + digit;
    }
    if (number < smallest) return rule;
    value = number;
    return {};
}
