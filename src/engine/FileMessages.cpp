/*
 * Collects messages about the lines of one file and turns them into text fit to print. add keeps
 * the messages for the earliest lines in a sorted map and counts what it was given; lines formats
 * what was kept and derives the number left out from that count. Both kinds of output line pass
 * through printable, which escapes what a terminal should not receive.
 */
#include "engine/FileMessages.h"

#include <cstdint>
#include <cstdio>
#include <iterator>

namespace {

// The length of the valid UTF-8 sequence of a printable character at
// `text[at]`, or 0 when the byte there is to be escaped.
std::size_t printable_length(std::string const& text, std::size_t at) {
    auto const byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
    std::uint8_t const lead = byte(at);
    if (lead < 0x80) return lead >= 0x20 && lead != 0x7F ? 1 : 0;
    std::size_t length = 0;
    std::uint32_t code = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        // Leaves the lead's payload bits: for C3 A9 that is 0x03, and 0x03 << 6 | 0x29 then gives
        // U+00E9.
        code = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0Fu;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07u;
    } else {
        return 0;
    }
    if (text.size() - at < length) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0u) != 0x80u) return 0;
        code = (code << 6) | (byte(at + i) & 0x3Fu);
    }
    // Overlong forms, surrogates and code points past Unicode's last are no
    // UTF-8; the C1 controls (U+0080 to U+009F) act on a terminal.
    std::uint32_t const smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < smallest[length] || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF ||
        code <= 0x9F)
        return 0;
    return length;
}

}  // namespace

FileMessages::FileMessages(std::string file_name, std::size_t shown)
    : file(std::move(file_name)), shown(shown) {}

void FileMessages::add(std::size_t line, std::string const& what) {
    kept.emplace(std::make_pair(line, said++), what);
    if (kept.size() > shown) kept.erase(std::prev(kept.end()));
}

std::vector<std::string> FileMessages::lines() const {
    std::vector<std::string> out;
    for (auto const& [where, what] : kept)
        out.push_back(printable(file + ":" + std::to_string(where.first) + ": " + what));
    if (said > kept.size()) {
        out.push_back(printable(file + ": " + std::to_string(said - kept.size()) +
                                " more messages not shown"));
    }
    return out;
}

std::string FileMessages::printable(std::string const& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        std::size_t const length = printable_length(text, at);
        if (length > 0) {
            out.append(text, at, length);
            at += length;
            continue;
        }
        // Backslash, x, two digits and the terminating null.
        char escaped[5];
        std::snprintf(escaped, sizeof escaped, "\\x%02x", static_cast<std::uint8_t>(text[at]));
        out += escaped;
        // Steps a single byte, so a valid character right after a bad lead byte is still kept.
        ++at;
    }
    return out;
}
