#pragma once

#include <cstdint>
#include <string>

// Reads `text` as a whole number from `smallest` to `largest`: decimal digits
// only, with no sign, spaces or other characters. On success stores it in
// `value` and returns an empty string; otherwise leaves `value` alone and
// returns what a user must be told, such as "must be a whole number from 0 to
// 4294967295". The game's command line and the tools share this one rule.
std::string parse_unsigned(std::string const& text, std::uint64_t smallest, std::uint64_t largest,
                           std::uint64_t& value);
