/*
 * Converts between the game's values and the bytes of a replay: button sets to 32-bit masks and
 * back, and integers to little-endian bytes and back.
 */
#include "replay/ReplayFormat.h"

#include "input_audio/Settings.h"

#include <SDL.h>

std::uint32_t ReplayFormat::known_buttons() {
    // Every button has a settings name, so one added there is recorded too.
    static std::uint32_t const known = [] {
        Input::ButtonSet all;
        for (auto const& named : Settings::button_names()) all.insert(named.second);
        return mask(all);
    }();
    return known;
}

// Up (1) and A (7) give 2 + 128 = 130. Shifting by 32 or more would be undefined, hence the guard.
std::uint32_t ReplayFormat::mask(Input::ButtonSet const& buttons) {
    std::uint32_t result = 0;
    for (Input::Button const button : buttons) {
        auto const bit = static_cast<unsigned int>(button);
        if (bit < 32) result |= 1u << bit;
    }
    return result;
}

Input::ButtonSet ReplayFormat::buttons(std::uint32_t mask) {
    Input::ButtonSet result;
    for (int bit = 0; bit < 32; ++bit) {
        if (mask & (1u << bit)) result.insert(static_cast<Input::Button>(bit));
    }
    return result;
}

std::uint32_t ReplayFormat::checksum(char const* bytes, std::size_t size) {
    return SDL_crc32(0, bytes, size);
}

// With 2 bytes, 300 becomes 0x2C, 0x01.
void ReplayFormat::put_le(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// The caller makes sure that the bytes exist. The unsigned char cast stops bytes above 127 from
// extending their sign.
std::uint32_t ReplayFormat::get_le(std::string const& data, std::size_t at, int bytes) {
    std::uint32_t value = 0;
    for (int i = 0; i < bytes; ++i) {
        value |= static_cast<std::uint32_t>(static_cast<unsigned char>(data[at + i])) << (8 * i);
    }
    return value;
}
