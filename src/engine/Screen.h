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
    // Whether the screen can take its next frame, or, once its update has
    // returned false, hand on its successor; true unless it waits for work
    // on another thread. Until it is, the shell takes no frame and calls
    // neither update nor next_screen, so what the screen sees never depends
    // on how long the work took; it keeps the window alive and draws.
    virtual bool ready() const;
    // Drawn over the screen's picture while the shell waits for it to be
    // ready, `waited` ms so far. Nothing, unless a screen says otherwise.
    virtual void draw_waiting(Graphics& graphics, unsigned int waited) const;

    void count_frame(unsigned int elapsed);
    float fps() const;

private:
    std::array<unsigned int, 30> frame_times;
    unsigned int frame_index;
};
