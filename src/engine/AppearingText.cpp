/*
 * Counts milliseconds in age and derives from it how much of the message to draw and when to beep,
 * so a single addition per update drives everything.
 */
#include "engine/AppearingText.h"

#include "engine/Graphics.h"
#include "engine/Text.h"
#include "input_audio/Audio.h"

#include <algorithm>

AppearingText::AppearingText(std::string const& message) : message(message) {}

std::uint64_t AppearingText::shown() const { return age / kCharacterTime; }

// Strictly greater, so completion comes one character time after the last letter: five letters
// show at 150 ms and complete at 180.
bool AppearingText::complete() const { return shown() > message.size(); }

void AppearingText::update(Audio& audio, unsigned int elapsed) {
    const std::uint64_t before = shown();
    age += elapsed;
    const std::uint64_t after = shown();
    if (after > before && after <= message.size()) audio.play_random_sample("beep.wav", 8);
}

void AppearingText::draw(Graphics& graphics, Text const& font, int x, int y) const {
    const std::uint64_t count = std::min<std::uint64_t>(shown(), message.size());
    if (count == 0) return;
    font.draw(graphics, message.substr(0, count), x, y, Text::Alignment::Left);
}
