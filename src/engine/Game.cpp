/*
 * Runs the frame loop that ties screen, input, graphics and audio together. start opens the
 * devices and makes the first screen current; step then repeats until it returns false, taking
 * input and elapsed time from the frame source or the devices, updating the screen, drawing it and
 * moving to the next screen when it is done. A screen that is not ready gets a waiting step
 * instead, with no update. The waiting and the live path share last_ticks, so time spent waiting
 * does not reach a live update as elapsed time.
 */
#include "engine/Game.h"

#include "engine/FrameSource.h"
#include "engine/Hasher.h"
#include "engine/Screen.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <thread>
#include <utility>

Game::Game(Config const& config) : config(config) { init(); }

Game::Game(std::string title, int width, int height) : config() {
    config.graphics.title = std::move(title);
    config.graphics.width = width;
    config.graphics.height = height;
    init();
}

Game::~Game() {
    // The devices still call into SDL while they are released, so SDL goes last.
    audio.reset();
    graphics.reset();
    // The device pointers are null by now, so a screen's destructor finds nothing behind
    // get_graphics and get_audio.
    screen.reset();
    // Members are destroyed after this body ends, which is why the devices are released by hand
    // above.
    SDL_Quit();
}

void Game::init() {
    // Keeps the jump button on the right-hand face button of Nintendo-style
    // pads; SDL applies this hint while it registers its mappings in SDL_Init.
    SDL_SetHint(SDL_HINT_GAMECONTROLLER_USE_BUTTON_LABELS, "0");
    SDL_Init(SDL_INIT_EVERYTHING);
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    input.init();
}

void Game::bind_key(SDL_Scancode key, Input::Button button) { input.bind_key(key, button); }

void Game::bind_pad(SDL_GameControllerButton pad_button, Input::Button button) {
    input.bind_pad(pad_button, button);
}

void Game::bind_axis(int axis, Input::Button negative, Input::Button positive) {
    input.bind_axis(axis, negative, positive);
}

int Game::loop(Screen* first) {
    if (!start(first)) {
        std::fprintf(stderr, "%s cannot open its window: %s\n", config.graphics.title.c_str(),
                     graphics->reason().c_str());
        return 1;
    }
    while (step()) {
    }
    // In full-screen mode this is the remembered size, which may not be positive, hence the test
    // below.
    SDL_Point const size = graphics->window_size();
    if (window_size_listener && size.x > 0 &&
        (size.x != opened_window_size.x || size.y != opened_window_size.y))
        window_size_listener(size);
    return 0;
}

bool Game::start(Screen* first) {
    // Released before the new ones are built; assigning alone would construct the new window while
    // the old one still existed.
    audio.reset();
    graphics.reset();
    graphics = std::make_unique<Graphics>(config.graphics);
    if (!graphics->usable()) {
        // Nobody would see the game: keep the screen only to release it.
        screen.reset(first);
        return false;
    }
    opened_window_size = graphics->window_size();
    audio = std::make_unique<Audio>(config.audio);
    // The new device plays nothing yet: with the name forgotten, set_screen starts the track even
    // when it is the one played before.
    music_track.clear();
    pacer = FramePacer(graphics->vsync(), graphics->refresh_rate());
    pace_origin = SDL_GetPerformanceCounter();
    last_ticks = SDL_GetTicks();
    leaving = false;
    waiting = false;
    set_screen(first);
    return true;
}

// Takes ownership of next and destroys the screen before it. Music runs on without a restart when
// the new screen names the track already playing; an empty name stops it.
void Game::set_screen(Screen* next) {
    screen.reset(next);
    if (next == nullptr || audio == nullptr) return;
    std::string track = next->get_music_track();
    if (track.empty()) {
        audio->stop_music();
        music_track.clear();
    } else if (track != music_track) {
        music_track = std::move(track);
        audio->play_music(music_track, true);
    }
}

bool Game::step() {
    if (!screen || !graphics || !audio) return false;
    if (!screen->ready()) return wait_for_screen();
    waiting = false;
    if (leaving) {
        leaving = false;
        // next_screen is evaluated before set_screen destroys the screen it is called on. No frame
        // is taken in this step.
        set_screen(screen->next_screen());
        return screen != nullptr;
    }
    unsigned int elapsed = 0;
    bool const going_on =
        frame_source != nullptr ? frame_source->next_frame(input, elapsed) : read_devices(elapsed);
    if (!going_on) return false;
    if (input.take(Input::Button::Help)) controls_shown = !controls_shown;
    if (input.pressed(Input::Button::Fullscreen)) {
        graphics->toggle_fullscreen();
        pacer.set_refresh_rate(graphics->refresh_rate());
        if (fullscreen_listener) fullscreen_listener(graphics->fullscreen());
    }
    screen->count_frame(elapsed);
    if (screen->update(input, *audio, elapsed)) {
        if (drawing) {
            draw_picture(*graphics);
            // Times the flip alone, so that slow drawing is not mistaken for a vsync that waits.
            double const flip_start = pace_clock();
            graphics->flip();
            pacer.flipped(pace_clock() - flip_start);
            if (input.pressed(Input::Button::Screenshot) && !screenshot_folder.empty())
                save_screenshot();
        }
    } else if (screen->ready()) {
        set_screen(screen->next_screen());
    } else {
        // Still busy: the following steps go through wait_for_screen until the screen is ready,
        // then the branch above hands over.
        leaving = true;
    }
    return screen != nullptr;
}

void Game::draw_picture(Graphics& target) {
    target.clear();
    screen->draw(target);
    if (controls_shown) controls.draw(target, input);
}

bool Game::showing_controls() const { return controls_shown; }

bool Game::wait_for_screen() {
    bool const live = frame_source == nullptr || frame_source->live();
    if (live) {
        pace_frame();
        if (!input.process_waiting()) return false;
    } else {
        // Nobody watches computed frames go by: the work gets the core.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    unsigned int const now = SDL_GetTicks();
    // Set on the first step of a wait only, so draw_waiting receives the time since the wait
    // began, starting at 0.
    if (!waiting) wait_began = now;
    waiting = true;
    // The next frame's elapsed time begins now, not when the wait did.
    last_ticks = now;
    if (live && drawing) {
        // Not draw_picture, because the waiting display goes between the screen and the controls.
        graphics->clear();
        screen->draw(*graphics);
        screen->draw_waiting(*graphics, now - wait_began);
        if (controls_shown) controls.draw(*graphics, input);
        double const flip_start = pace_clock();
        graphics->flip();
        pacer.flipped(pace_clock() - flip_start);
    }
    return true;
}

void Game::set_frame_source(FrameSource* source) { frame_source = source; }

void Game::set_drawing(bool on) { drawing = on; }

bool Game::read_devices(unsigned int& elapsed) {
    // Paced before the input is read, so the frame acts on the newest input rather than on what
    // was there before the sleep.
    pace_frame();
    if (!input.process()) return false;
    // The time spent updating and drawing the previous frame counts towards this one.
    unsigned int const now = SDL_GetTicks();
    // Unsigned subtraction stays right across the counter's wrap: from 0xFFFFFFF0 to 0x10 is 32
    // ms.
    elapsed = now - last_ticks;
    last_ticks = now;
    return true;
}

void Game::pace_frame() {
    double const wait = pacer.wait_before_frame(pace_clock());
    if (wait > 0.0) std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(wait));
    // Elapsed time is counted in whole ticks: a paced frame is at least one long.
    while (pacer.pacing() && SDL_GetTicks() == last_ticks) SDL_Delay(1);
    // Reads the clock again, since the sleep may have ended late.
    pacer.begin_frame(pace_clock());
}

double Game::pace_clock() const {
    // Subtracted as integers first, which keeps the precision a large counter would lose as a
    // double. At 10 MHz, 166667 counts are 16.6667 ms.
    return static_cast<double>(SDL_GetPerformanceCounter() - pace_origin) * 1000.0 /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

std::string Game::digest() const {
    Hasher hasher;
    if (screen) screen->digest(hasher);
    return hasher.hex();
}

void Game::on_fullscreen_change(std::function<void(bool)> listener) {
    fullscreen_listener = std::move(listener);
}

void Game::on_window_size_change(std::function<void(SDL_Point)> listener) {
    window_size_listener = std::move(listener);
}

void Game::set_screenshot_folder(std::filesystem::path folder) {
    screenshot_folder = std::move(folder);
}

void Game::save_screenshot() {
    std::time_t const now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d_%H-%M-%S", &local);
    std::filesystem::path file = screenshot_folder / (std::string("quelvane_") + stamp + ".png");
    std::error_code error;
    // Several shots within one second are numbered.
    for (int n = 2; std::filesystem::exists(file, error); ++n)
        file = screenshot_folder /
               (std::string("quelvane_") + stamp + "_" + std::to_string(n) + ".png");
    // On success this also clears an error left by exists, which ends the loop above by returning
    // false.
    std::filesystem::create_directories(screenshot_folder, error);
    std::string const failure =
        error ? error.message() : graphics->save_picture(file.string(), [this](Graphics& target) {
            draw_picture(target);
        });
    if (failure.empty()) {
        std::printf("Screenshot saved to %s\n", file.c_str());
        std::fflush(stdout);
    } else {
        std::fprintf(stderr, "Cannot save a screenshot to %s: %s\n", file.c_str(), failure.c_str());
    }
}

Input& Game::get_input() { return input; }

Graphics* Game::get_graphics() { return graphics.get(); }

Audio* Game::get_audio() { return audio.get(); }

Screen* Game::current_screen() { return screen.get(); }

std::string const& Game::current_music() const { return music_track; }
