#pragma once

#include "engine/FramePacer.h"
#include "engine/Graphics.h"
#include "input_audio/Audio.h"
#include "input_audio/ControlsHelp.h"
#include "input_audio/Input.h"

#include <SDL.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

class FrameSource;
class Screen;

// The application shell: owns the devices and the current screen and runs the frame loop.
class Game {
public:
    struct Config {
        Graphics::Config graphics;
        Audio::Config audio;
    };

    explicit Game(Config const& config);
    Game(std::string title, int width, int height);
    ~Game();
    Game(Game const&) = delete;
    Game& operator=(Game const&) = delete;

    void init();
    void bind_key(SDL_Scancode key, Input::Button button);
    void bind_pad(SDL_GameControllerButton pad_button, Input::Button button);
    void bind_axis(int axis, Input::Button negative, Input::Button positive);

    // Runs the game with `first` (ownership passes to the game). Returns the
    // process exit status: 0 normally, non-zero when no window could be shown.
    int loop(Screen* first);
    // Opens the window and the audio device and makes `first` current.
    // False when the window cannot be shown to the user.
    bool start(Screen* first);
    void set_screen(Screen* next);
    bool step();
    // Frames then take their input and elapsed time from `source` (not owned;
    // it must outlive its use), or from the devices and the clock when null.
    void set_frame_source(FrameSource* source);
    // One frame's input and elapsed time from the devices and the clock; false
    // on a quit request. A frame source that records play calls this.
    bool read_devices(unsigned int& elapsed);
    // Whether frames are drawn and presented (the default). A program that only
    // plays the game switches drawing off; every screen still updates as before.
    void set_drawing(bool on);

    // Whether the list of controls is shown over the screen: the Help button
    // shows and hides it, and no screen sees that button, so the game goes on
    // beneath it as it would without.
    bool showing_controls() const;

    // A hash of the current screen's state, as sixteen hexadecimal digits.
    std::string digest() const;
    // Called with the new mode whenever the player switches full-screen.
    void on_fullscreen_change(std::function<void(bool)> listener);
    // Called when the game ends with the window's size out of full-screen
    // mode, if the player changed it since the window opened.
    void on_window_size_change(std::function<void(SDL_Point)> listener);
    // The Screenshot button saves each picture into `folder`; empty: it does nothing.
    void set_screenshot_folder(std::filesystem::path folder);
    // Saves the current screen's picture in the screenshot folder and says
    // where on the standard output, or why not on the standard error stream.
    void save_screenshot();

    Input& get_input();
    Graphics* get_graphics();
    Audio* get_audio();
    Screen* current_screen();
    std::string const& current_music() const;

private:
    Config config;
    Input input;
    std::unique_ptr<Screen> screen;
    std::unique_ptr<Graphics> graphics;
    std::unique_ptr<Audio> audio;
    unsigned int last_ticks = 0;
    FramePacer pacer{true, 0};
    // The precise clock's reading when the window opened: the pacer's origin.
    Uint64 pace_origin = 0;
    std::string music_track;
    FrameSource* frame_source = nullptr;
    bool drawing = true;
    std::function<void(bool)> fullscreen_listener;
    std::function<void(SDL_Point)> window_size_listener;
    // The window's size out of full-screen mode when it opened.
    SDL_Point opened_window_size{0, 0};
    std::filesystem::path screenshot_folder;
    ControlsHelp controls;
    bool controls_shown = false;

    // The current screen and, when shown, the controls over it.
    void draw_picture(Graphics& target);

    // The screen's update returned false; its successor is not handed on
    // until the screen is ready.
    bool leaving = false;
    // Whether the step before took no frame, waiting for the screen, and when that began.
    bool waiting = false;
    unsigned int wait_began = 0;

    // A step that takes no frame: the screen is not ready.
    bool wait_for_screen();
    // Waits, when the pacer says so, before a live frame begins.
    void pace_frame();
    // The pacer's clock: ms since the window opened, to the precision of
    // SDL's performance counter.
    double pace_clock() const;
};
