#pragma once

#include <array>
#include <string>

class Audio;
class Graphics;
class Hasher;
class Input;

// One screen of the game; the game shell keeps exactly one current.
class Screen {
public:
    Screen();
    virtual ~Screen();

    virtual bool update(Input const& input, Audio& audio, unsigned int elapsed) = 0;
    virtual void draw(Graphics& graphics) const = 0;
    // A new heap-allocated successor whose ownership passes to the caller, or null to end.
    virtual Screen* next_screen() const;
    virtual std::string get_music_track() const;
    // Feeds what decides the rest of the game (the screen's kind and state) to
    // `hasher`; two runs that end with equal digests ended in the same state.
    virtual void digest(Hasher& hasher) const;

    void count_frame(unsigned int elapsed);
    float fps() const;

private:
    std::array<unsigned int, 30> frame_times;
    unsigned int frame_index;
};
