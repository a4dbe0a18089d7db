#include "replay/ReplayFormat.h"

std::uint32_t ReplayFormat::mask(Input::ButtonSet const& buttons) {
    std::uint32_t result = 0;
    for (Input::Button const button : buttons) result |= 1u << static_cast<int>(button);
    return result;
}

Input::ButtonSet ReplayFormat::buttons(std::uint32_t mask) {
    Input::ButtonSet result;
    for (int bit = 0; bit < 32; ++bit) {
        if (mask & (1u << bit)) result.insert(static_cast<Input::Button>(bit));
    }
    return result;
}
