#pragma once

#include <cstdint>
#include <string>

class Audio;
class Graphics;
class Text;

// A message typed out one character every 30 ms, with a beep as characters appear.
class AppearingText {
public:
    static constexpr unsigned int kCharacterTime = 30;

    explicit AppearingText(std::string const& message);

    void update(Audio& audio, unsigned int elapsed);
    void draw(Graphics& graphics, Text const& font, int x, int y) const;

    // Characters revealed so far; may run past the end of the message.
    std::uint64_t shown() const;
    bool complete() const;

    std::uint64_t age = 0;
    std::string message;
};
