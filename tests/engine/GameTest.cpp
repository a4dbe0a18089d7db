#include "engine/FrameSource.h"
#include "engine/Game.h"
#include "engine/HeadlessDevices.h"
#include "engine/Screen.h"
#include "support/Canvas.h"
#include "support/Fading.h"
#include "support/FileSizeLimit.h"
#include "support/ListedFrames.h"
#include "support/TempContent.h"

#include <SDL_image.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

// What the scripted screens saw and did, in order.
struct Script {
    std::vector<std::string> log;
    std::vector<unsigned int> elapsed;
    std::vector<float> fps;
    std::vector<bool> fullscreen;
    // Whether the screen saw any button pressed.
    std::vector<bool> pressed;
    Game* game = nullptr;
};

// A screen that stays for `stays` updates, leaves on the next one and logs everything.
class ScriptedScreen : public Screen {
public:
    ScriptedScreen(Script& script, std::string name, std::string track, int stays,
                   std::function<Screen*()> successor = {})
        : script(script),
          name(std::move(name)),
          track(std::move(track)),
          stays(stays),
          successor(std::move(successor)) {}
    ~ScriptedScreen() override { script.log.push_back("destroy " + name); }

    bool update(Input const& input, Audio&, unsigned int elapsed) override {
        script.log.push_back("update " + name);
        script.pressed.push_back(input.any_pressed());
        script.elapsed.push_back(elapsed);
        script.fps.push_back(fps());
        script.fullscreen.push_back(script.game->get_graphics()->fullscreen());
        return updates++ < stays;
    }
    void draw(Graphics& graphics) const override {
        script.log.push_back("draw " + name);
        graphics.clear(0xFF0000FFu);
    }
    Screen* next_screen() const override {
        script.log.push_back("next " + name);
        return successor ? successor() : nullptr;
    }
    std::string get_music_track() const override {
        script.log.push_back("track " + name);
        return track;
    }

private:
    Script& script;
    std::string name;
    std::string track;
    int stays;
    int updates = 0;
    std::function<Screen*()> successor;
};

// A scripted screen that is not ready while `waits` says so (with
// `once_left`, only after its update returned false), as one whose work goes
// on on another thread.
class WaitingScreen : public ScriptedScreen {
public:
    WaitingScreen(Script& script, std::string name, int stays, bool const& waits, bool once_left,
                  std::function<Screen*()> successor = {})
        : ScriptedScreen(script, std::move(name), "", stays, std::move(successor)),
          script(script),
          waits(waits),
          once_left(once_left) {}
    bool update(Input const& input, Audio& audio, unsigned int elapsed) override {
        left = !ScriptedScreen::update(input, audio, elapsed);
        return !left;
    }
    bool ready() const override { return !waits || (once_left && !left); }
    void draw_waiting(Graphics&, unsigned int waited) const override {
        script.log.push_back("waiting " + std::to_string(waited > 0));
    }

private:
    Script& script;
    bool const& waits;
    bool once_left;
    bool left = false;
};

Game::Config small_config() {
    Game::Config config;
    config.graphics = HeadlessDevices::graphics("scripted", 64, 64);
    return config;
}

// Seconds of silence as a WAV file, which the mixer also plays as music.
std::string silent_wav(std::uint32_t seconds = 1) {
    auto le = [](std::uint32_t value, int bytes) {
        std::string out;
        for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
        return out;
    };
    std::uint32_t const data_size = 22050 * 4 * seconds;
    return "RIFF" + le(36 + data_size, 4) + "WAVEfmt " + le(16, 4) + le(1, 2) + le(2, 2) +
           le(22050, 4) + le(22050 * 4, 4) + le(4, 2) + le(16, 2) + "data" + le(data_size, 4) +
           std::string(data_size, '\0');
}

// Chooses SDL's headless drivers before any member below starts SDL.
struct HeadlessDrivers {
    HeadlessDrivers() { HeadlessDevices::choose_drivers(); }
};

class GameShell : public ::testing::Test {
protected:
    GameShell() {
        content.write_file("t.wav", silent_wav());
        content.write_file("u.wav", silent_wav());
        script.game = &game;
    }

    ScriptedScreen* screen(std::string name, std::string track, int stays,
                           std::function<Screen*()> successor = {}) {
        return new ScriptedScreen(script, std::move(name), std::move(track), stays,
                                  std::move(successor));
    }

    std::uint32_t pixel() {
        std::uint32_t value = 0;
        SDL_Rect const one{10, 10, 1, 1};
        SDL_RenderReadPixels(game.get_graphics()->renderer(), &one, SDL_PIXELFORMAT_RGBA8888,
                             &value, 4);
        return value;
    }

    static void push_key(SDL_Scancode scancode) {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.state = SDL_PRESSED;
        event.key.keysym.scancode = scancode;
        SDL_PushEvent(&event);
    }

    HeadlessDrivers drivers;
    TempContent content;
    Script script;
    Game game{small_config()};
};

TEST_F(GameShell, ConstructionPreparesSdlWithoutAWindow) {
    EXPECT_EQ(
        SDL_WasInit(SDL_INIT_VIDEO | SDL_INIT_AUDIO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS),
        static_cast<Uint32>(SDL_INIT_VIDEO | SDL_INIT_AUDIO | SDL_INIT_GAMECONTROLLER |
                            SDL_INIT_EVENTS));
    EXPECT_STREQ(SDL_GetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS), "1");
    EXPECT_STREQ(SDL_GetHint(SDL_HINT_GAMECONTROLLER_USE_BUTTON_LABELS), "0");
    EXPECT_EQ(game.get_graphics(), nullptr);
    EXPECT_EQ(game.get_audio(), nullptr);
    EXPECT_EQ(game.current_screen(), nullptr);
    EXPECT_FALSE(game.step());

    // The game's own controller mappings are in: registering them again adds none.
    int const registered = SDL_GameControllerNumMappings();
    Input again;
    again.init();
    EXPECT_EQ(SDL_GameControllerNumMappings(), registered);
}

TEST_F(GameShell, CountsTheFrameBeforeUpdatingThenDrawsAndPresents) {
    ASSERT_TRUE(game.start(screen("A", "t.wav", 1)));
    EXPECT_EQ(script.log, (std::vector<std::string>{"track A"}));
    SDL_Delay(5);
    EXPECT_TRUE(game.step());
    EXPECT_EQ(script.log, (std::vector<std::string>{"track A", "update A", "draw A"}));
    ASSERT_EQ(script.elapsed.size(), 1u);
    EXPECT_GE(script.elapsed[0], 5u);
    // The frame was already in the ring when update ran.
    EXPECT_FLOAT_EQ(script.fps[0], 30000.0f / static_cast<float>(script.elapsed[0]));
    EXPECT_EQ(pixel(), 0xFF0000FFu);
}

TEST_F(GameShell, ALeavingScreenDrawsNothingAndGoesBeforeItsSuccessorIsAsked) {
    ASSERT_TRUE(game.start(screen("A", "t.wav", 1, [this] { return screen("B", "t.wav", 5); })));
    EXPECT_TRUE(game.step());
    script.log.clear();

    game.get_graphics()->clear(0x00FF00FFu);
    EXPECT_TRUE(game.step());
    EXPECT_EQ(script.log, (std::vector<std::string>{"update A", "next A", "destroy A", "track B"}));
    EXPECT_EQ(pixel(), 0x00FF00FFu);

    EXPECT_TRUE(game.step());
    EXPECT_EQ(script.log.back(), "draw B");
    EXPECT_EQ(script.log[script.log.size() - 2], "update B");
}

// Each frame is handed the time since the previous one, never the clock's own
// count, which runs from SDL's start: the wait before the window opens is
// longer than any frame here. A frame's time is read during its step, so it
// lies within the ticks read before the previous step and after its own
// (give or take a millisecond of rounding), whether or not the loop paces its
// frames.
TEST_F(GameShell, ElapsedTimeRunsFromStepToStep) {
    SDL_Delay(300);
    std::vector<Uint32> before{SDL_GetTicks()};
    ASSERT_TRUE(game.start(screen("A", "", 10)));
    std::vector<Uint32> after;
    for (int i = 0; i < 3; ++i) {
        SDL_Delay(4);
        before.push_back(SDL_GetTicks());
        ASSERT_TRUE(game.step());
        after.push_back(SDL_GetTicks());
    }
    ASSERT_EQ(script.elapsed.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_GE(script.elapsed[i], 4u) << "frame " << i;
        EXPECT_LE(script.elapsed[i], after[i] - before[i] + 1) << "frame " << i;
    }
}

TEST_F(GameShell, TheSameTrackKeepsPlaying) {
    content.write_file("long.wav", silent_wav(20));
    ASSERT_TRUE(
        game.start(screen("A", "long.wav", 0, [this] { return screen("B", "long.wav", 5); })));
    EXPECT_EQ(game.current_music(), "long.wav");
    EXPECT_TRUE(Mix_PlayingMusic());
    ASSERT_TRUE(wait_for_fading(MIX_NO_FADING));
    Mix_Music* const track = game.get_audio()->load_music("long.wav");
    double const played = Mix_GetMusicPosition(track);
    ASSERT_GT(played, 0.0);

    EXPECT_TRUE(game.step());
    EXPECT_EQ(game.current_music(), "long.wav");
    EXPECT_EQ(game.get_audio()->current_track(), "long.wav");
    EXPECT_TRUE(Mix_PlayingMusic());
    // Started again, the track would go back to its beginning or fade in from silence.
    EXPECT_GE(Mix_GetMusicPosition(track), played);
    EXPECT_EQ(Mix_FadingMusic(), MIX_NO_FADING);
}

TEST_F(GameShell, AScreenWithoutATrackStopsTheMusicAndTheNextTrackStartsAgain) {
    ASSERT_TRUE(game.start(screen("A", "t.wav", 5)));
    game.set_screen(screen("B", "", 5));
    EXPECT_EQ(game.current_music(), "");
    EXPECT_EQ(Mix_FadingMusic(), MIX_FADING_OUT);
    Mix_HaltMusic();
    game.set_screen(screen("C", "t.wav", 5));
    EXPECT_EQ(game.current_music(), "t.wav");
    EXPECT_TRUE(Mix_PlayingMusic());
    EXPECT_EQ(Mix_FadingMusic(), MIX_FADING_IN);
}

// Starting again opens a new audio device, which plays nothing yet.
TEST_F(GameShell, StartingAgainPlaysTheFirstScreensTrackAgain) {
    ASSERT_TRUE(game.start(screen("A", "t.wav", 5)));
    ASSERT_TRUE(game.start(screen("B", "t.wav", 5)));
    EXPECT_EQ(game.current_music(), "t.wav");
    EXPECT_EQ(game.get_audio()->current_track(), "t.wav");
    EXPECT_TRUE(Mix_PlayingMusic());
}

TEST_F(GameShell, ADifferentTrackReplacesTheMusic) {
    ASSERT_TRUE(game.start(screen("A", "t.wav", 5)));
    game.set_screen(screen("B", "u.wav", 5));
    EXPECT_EQ(game.current_music(), "u.wav");
    EXPECT_EQ(game.get_audio()->current_track(), "u.wav");
}

TEST_F(GameShell, NoSuccessorEndsTheGameWithoutTouchingTheMusic) {
    ASSERT_TRUE(game.start(screen("A", "t.wav", 0)));
    script.log.clear();
    EXPECT_FALSE(game.step());
    EXPECT_EQ(script.log, (std::vector<std::string>{"update A", "next A", "destroy A"}));
    EXPECT_EQ(game.current_screen(), nullptr);
    EXPECT_EQ(game.current_music(), "t.wav");
    EXPECT_TRUE(Mix_PlayingMusic());
    EXPECT_NE(Mix_FadingMusic(), MIX_FADING_OUT);
}

TEST_F(GameShell, AQuitRequestEndsTheGameWithoutAnUpdate) {
    ASSERT_TRUE(game.start(screen("A", "", 5)));
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    script.log.clear();
    EXPECT_FALSE(game.step());
    EXPECT_TRUE(script.log.empty());
    EXPECT_NE(game.current_screen(), nullptr);
}

TEST_F(GameShell, FTogglesFullscreenBeforeTheScreenSeesTheFrame) {
    ASSERT_TRUE(game.start(screen("A", "", 0, [this] { return screen("B", "", 5); })));
    push_key(SDL_SCANCODE_F);
    EXPECT_TRUE(game.step());
    EXPECT_TRUE(game.get_graphics()->fullscreen());
    EXPECT_EQ(script.fullscreen, (std::vector<bool>{true}));
    // Held, not pressed again: no second toggle.
    EXPECT_TRUE(game.step());
    EXPECT_TRUE(game.get_graphics()->fullscreen());
}

// F1 from the keyboard shows and hides the list of controls; the screen never
// sees the key, and holding it toggles nothing more.
TEST_F(GameShell, F1ShowsAndHidesTheControlsAndNoScreenSeesIt) {
    ASSERT_TRUE(game.start(screen("A", "", 10)));
    EXPECT_FALSE(game.showing_controls());
    push_key(SDL_SCANCODE_F1);
    ASSERT_TRUE(game.step());
    EXPECT_TRUE(game.showing_controls());
    ASSERT_TRUE(game.step());
    EXPECT_TRUE(game.showing_controls()) << "held, not pressed again";
    SDL_Event up{};
    up.type = SDL_KEYUP;
    up.key.keysym.scancode = SDL_SCANCODE_F1;
    SDL_PushEvent(&up);
    ASSERT_TRUE(game.step());
    push_key(SDL_SCANCODE_F1);
    push_key(SDL_SCANCODE_RETURN);
    ASSERT_TRUE(game.step());
    EXPECT_FALSE(game.showing_controls());
    EXPECT_EQ(script.pressed, (std::vector<bool>{false, false, false, true}))
        << "only Return reaches the screen";
}

// Black, with one white pixel in two opposite corners of the picture.
class CornersScreen : public Screen {
public:
    bool update(Input const&, Audio&, unsigned int) override { return true; }
    void draw(Graphics& graphics) const override {
        graphics.clear();
        graphics.draw_pixel({0, 0}, 0xFFFFFFFFu);
        graphics.draw_pixel({graphics.width() - 1, graphics.height() - 1}, 0xFFFFFFFFu);
    }
};

TEST_F(GameShell, F12SavesTheLogicalPictureEvenFullScreenAndFTellsItsListener) {
    std::vector<bool> modes;
    game.on_fullscreen_change([&](bool on) { modes.push_back(on); });
    std::filesystem::path const folder = content.path("Pictures/Quelvane");
    game.set_screenshot_folder(folder);
    game.get_input().bind_key(SDL_SCANCODE_F12, Input::Button::Screenshot);
    ASSERT_TRUE(game.start(new CornersScreen()));
    // Full-screen puts the 64 x 64 picture, scaled, between bars on the desktop.
    push_key(SDL_SCANCODE_F);
    push_key(SDL_SCANCODE_F12);
    ASSERT_TRUE(game.step());
    EXPECT_EQ(modes, std::vector<bool>{true});
    push_key(SDL_SCANCODE_F12);
    ASSERT_TRUE(game.step());

    std::vector<std::filesystem::path> shots;
    for (auto const& entry : std::filesystem::directory_iterator(folder)) shots.push_back(entry);
    ASSERT_EQ(shots.size(), 2u);
    for (auto const& shot : shots) {
        EXPECT_EQ(shot.extension(), ".png");
        SDL_Surface* picture = IMG_Load(shot.c_str());
        ASSERT_NE(picture, nullptr) << shot;
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(picture, SDL_PIXELFORMAT_RGBA8888, 0);
        EXPECT_EQ(rgba->w, 64);
        EXPECT_EQ(rgba->h, 64);
        auto const at = [&](int x, int y) {
            return static_cast<std::uint32_t const*>(rgba->pixels)[y * rgba->pitch / 4 + x];
        };
        EXPECT_EQ(at(0, 0), 0xFFFFFFFFu);
        EXPECT_EQ(at(1, 0), 0x000000FFu);
        EXPECT_EQ(at(63, 63), 0xFFFFFFFFu);
        EXPECT_EQ(at(62, 63), 0x000000FFu);
        SDL_FreeSurface(rgba);
        SDL_FreeSurface(picture);
    }
}

// Shots taken within one second are named quelvane_<time>.png, then _2, _3:
// every second the shot could fall in already holds the shots listed, so the
// new one is numbered the same whenever the step runs.
TEST_F(GameShell, AnotherShotInTheSameSecondTakesTheNextNumber) {
    struct Case {
        std::vector<std::string> earlier;
        std::string suffix;
    } const cases[] = {{{""}, "_2"}, {{"", "_2"}, "_3"}, {{"", "_2", "_3"}, "_4"}};
    game.get_input().bind_key(SDL_SCANCODE_F12, Input::Button::Screenshot);
    ASSERT_TRUE(game.start(new CornersScreen()));
    int shelf = 0;
    for (Case const& c : cases) {
        std::filesystem::path const folder = content.path("shots" + std::to_string(++shelf));
        std::filesystem::create_directories(folder);
        std::vector<std::string> seconds;
        std::time_t const now = std::time(nullptr);
        for (std::time_t t = now - 1; t <= now + 60; ++t) {
            std::tm local{};
            localtime_r(&t, &local);
            char stamp[32];
            std::strftime(stamp, sizeof stamp, "%Y-%m-%d_%H-%M-%S", &local);
            seconds.push_back(std::string("quelvane_") + stamp);
            for (std::string const& suffix : c.earlier)
                std::ofstream(folder / (seconds.back() + suffix + ".png")) << "earlier";
        }
        game.set_screenshot_folder(folder);
        push_key(SDL_SCANCODE_F12);
        ASSERT_TRUE(game.step());

        std::vector<std::string> made;
        for (auto const& entry : std::filesystem::directory_iterator(folder)) {
            std::string const name = entry.path().filename().string();
            std::ifstream in(entry.path());
            std::string first;
            std::getline(in, first);
            if (first != "earlier") made.push_back(name);
        }
        ASSERT_EQ(made.size(), 1u) << c.suffix;
        std::string const stem = made[0].substr(0, made[0].size() - c.suffix.size() - 4);
        EXPECT_EQ(made[0], stem + c.suffix + ".png");
        EXPECT_NE(std::find(seconds.begin(), seconds.end(), stem), seconds.end()) << made[0];
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder),
                                std::filesystem::directory_iterator()),
                  static_cast<long>(seconds.size() * c.earlier.size() + 1))
            << "the earlier shots are all kept";
    }
}

TEST_F(GameShell, AScreenshotThatCannotBeSavedIsReportedAndTheGameGoesOn) {
    content.write_file("taken", "a file where the folder should be");
    game.set_screenshot_folder(content.path("taken"));
    game.get_input().bind_key(SDL_SCANCODE_F12, Input::Button::Screenshot);
    ASSERT_TRUE(game.start(new CornersScreen()));
    push_key(SDL_SCANCODE_F12);
    testing::internal::CaptureStderr();
    EXPECT_TRUE(game.step());
    std::string const errors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(errors.rfind("Cannot save a screenshot to " + content.path("taken").string(), 0), 0u)
        << errors;
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
    EXPECT_TRUE(game.step());
}

// A picture that the file-size limit cuts short, as a full disk would: one
// line with the reason, no "saved", no file, and the game goes on.
TEST(GameScreenshot, APictureCutShortByTheFileSizeLimitIsOneLineAndNoFile) {
    TempContent content;
    std::filesystem::path const folder = content.path("Pictures");
    // Below the smallest PNG of a picture: its signature and header take 33.
    LimitedRun const run = with_file_size_limit(40, [&] {
        Game game(small_config());
        game.set_screenshot_folder(folder);
        game.get_input().bind_key(SDL_SCANCODE_F12, Input::Button::Screenshot);
        if (!game.start(new CornersScreen())) return 1;
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.state = SDL_PRESSED;
        event.key.keysym.scancode = SDL_SCANCODE_F12;
        SDL_PushEvent(&event);
        return game.step() && game.step() ? 0 : 2;
    });
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "");
    std::string const start = "Cannot save a screenshot to " + (folder / "quelvane_").string();
    std::string const end = ".png: File too large\n";
    EXPECT_EQ(run.err.rfind(start, 0), 0u) << run.err;
    EXPECT_EQ(run.err.size() - std::min(run.err.size(), end.size()), run.err.rfind(end)) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_TRUE(std::filesystem::is_empty(folder));
}

TEST_F(GameShell, LoopRunsUntilTheLastScreenLeavesAndReturnsZero) {
    EXPECT_EQ(game.loop(screen("A", "", 2, [this] { return screen("B", "", 1); })), 0);
    EXPECT_EQ(script.log,
              (std::vector<std::string>{"track A", "update A", "draw A", "update A", "draw A",
                                        "update A", "next A", "destroy A", "track B", "update B",
                                        "draw B", "update B", "next B", "destroy B"}));
}

// A game started again that cannot show its window keeps no sound of the
// last one, and plays no frame.
TEST_F(GameShell, AStartThatFailsReleasesTheLastGamesSound) {
    ASSERT_TRUE(game.start(screen("A", "t.wav", 5)));
    ASSERT_NE(game.get_audio(), nullptr);
    std::string const requested = std::getenv("SDL_VIDEODRIVER");
    // SDL keeps its driver, but nobody asked for an invisible one any more.
    unsetenv("SDL_VIDEODRIVER");
    bool const started = game.start(screen("B", "t.wav", 5));
    setenv("SDL_VIDEODRIVER", requested.c_str(), 1);
    EXPECT_FALSE(started);
    EXPECT_EQ(game.get_audio(), nullptr);
    EXPECT_FALSE(game.step());
    EXPECT_EQ(script.log, (std::vector<std::string>{"track A", "destroy A"}));
}

TEST_F(GameShell, AtTheEndTheWindowsSizeIsToldOnlyWhenThePlayerChangedIt) {
    std::vector<std::pair<int, int>> told;
    game.on_window_size_change([&](SDL_Point size) { told.emplace_back(size.x, size.y); });
    EXPECT_EQ(game.loop(screen("A", "", 0)), 0);
    EXPECT_TRUE(told.empty());
    EXPECT_EQ(game.loop(screen("A", "", 0,
                               [this] {
                                   SDL_SetWindowSize(game.get_graphics()->window(), 150, 100);
                                   return screen("B", "", 0);
                               })),
              0);
    EXPECT_EQ(told, (std::vector<std::pair<int, int>>{{150, 100}}));
}

// Plays a fixed list of frames: each holds the given buttons for the given milliseconds.
TEST_F(GameShell, AFrameSourceReplacesTheClockAndTheDevices) {
    ListedFrames frames({{0, {}}, {16, {Input::Button::Fullscreen}}, {7000, {}}});
    game.set_frame_source(&frames);
    ASSERT_TRUE(game.start(screen("A", "", 10)));
    // A key on the real keyboard is not seen while the source plays.
    push_key(SDL_SCANCODE_F);
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(game.step());
    EXPECT_EQ(script.elapsed, (std::vector<unsigned int>{0, 16, 7000}));
    EXPECT_EQ(script.fullscreen, (std::vector<bool>{false, true, true}));
    // The source running dry ends the game as a quit request does.
    script.log.clear();
    EXPECT_FALSE(game.step());
    EXPECT_TRUE(script.log.empty());
}

// While a screen is not ready the shell takes no frame: a source's frames
// all reach the screen, whatever the wait, and so does a key pressed meanwhile.
TEST_F(GameShell, AScreenThatIsNotReadyTakesNoFrameAndItsSuccessorWaitsToo) {
    bool waits = true;
    bool const never = false;
    ListedFrames frames({{16, {}}, {17, {}}, {16, {}}});
    game.set_frame_source(&frames);
    ASSERT_TRUE(game.start(new WaitingScreen(script, "A", 1, waits, true, [this, &never] {
        return new WaitingScreen(script, "B", 5, never, false);
    })));
    ASSERT_TRUE(game.step());
    // A leaves on its second frame; while it is not ready, B is not asked for.
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(game.step());
    EXPECT_EQ(script.log, (std::vector<std::string>{"track A", "update A", "draw A", "update A"}));
    waits = false;
    ASSERT_TRUE(game.step());
    ASSERT_TRUE(game.step());
    EXPECT_EQ(script.log,
              (std::vector<std::string>{"track A", "update A", "draw A", "update A", "next A",
                                        "destroy A", "track B", "update B", "draw B"}));
    EXPECT_EQ(script.elapsed, (std::vector<unsigned int>{16, 17, 16}));
}

// Live, a wait keeps the window drawn and says so, reads no button, and the
// first frame after it is as long as any other.
TEST_F(GameShell, ALiveWaitDrawsAndItsLengthEntersNoFrame) {
    bool waits = false;
    ASSERT_TRUE(game.start(new WaitingScreen(script, "A", 10, waits, false)));
    ASSERT_TRUE(game.step());
    waits = true;
    push_key(SDL_SCANCODE_RETURN);
    for (int i = 0; i < 20; ++i) ASSERT_TRUE(game.step());
    waits = false;
    ASSERT_TRUE(game.step());
    EXPECT_EQ(std::count(script.log.begin(), script.log.end(), "update A"), 2);
    EXPECT_EQ(std::count(script.log.begin(), script.log.end(), "waiting 1"), 19);
    ASSERT_EQ(script.elapsed.size(), 2u);
    // 20 paced waits of about 16 ms each lie between the two frames.
    EXPECT_LT(script.elapsed[1], 100u);
    EXPECT_TRUE(game.get_input().pressed(Input::Button::Start));
}

TEST_F(GameShell, WithDrawingOffScreensUpdateAndChangeButNothingIsDrawn) {
    game.set_drawing(false);
    ASSERT_TRUE(game.start(screen("A", "", 1, [this] { return screen("B", "", 5); })));
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(game.step());
    EXPECT_EQ(script.log, (std::vector<std::string>{"track A", "update A", "update A", "next A",
                                                    "destroy A", "track B", "update B"}));
    game.set_drawing(true);
    script.log.clear();
    ASSERT_TRUE(game.step());
    EXPECT_EQ(script.log, (std::vector<std::string>{"update B", "draw B"}));
}

// The headless renderer has no vsync and the offscreen display reports no
// refresh rate: live frames then come a 60th of a second apart, however fast
// the screen draws, and none of them is 0 ms long.
TEST_F(GameShell, WithoutVsyncLiveFramesComeAtTheRefreshRate) {
    ASSERT_TRUE(game.start(screen("A", "", 20)));
    EXPECT_FALSE(game.get_graphics()->vsync());
    for (int i = 0; i < 10; ++i) ASSERT_TRUE(game.step());
    ASSERT_EQ(script.elapsed.size(), 10u);
    for (std::size_t i = 0; i < script.elapsed.size(); ++i)
        EXPECT_GE(script.elapsed[i], 1u) << "frame " << i;
    // The first frame follows start() at once; the next nine keep to the
    // schedule. A slack of one period covers how late the first one woke and
    // how long its events took to read.
    unsigned int scheduled = 0;
    for (std::size_t i = 1; i < script.elapsed.size(); ++i) scheduled += script.elapsed[i];
    EXPECT_GE(scheduled, 8u * 1000u / FramePacer::kDefaultRefresh);
}

// SDL's software renderer claims vsync when asked for it, yet never waits:
// once the frames show it, the loop paces itself all the same.
TEST(GamePacing, AClaimedVsyncThatDoesNotWaitIsPacedOnceItShows) {
    HeadlessDevices::choose_drivers();
    TempContent content;
    Game::Config config = small_config();
    config.graphics.vsync = true;
    Script script;
    Game game(config);
    script.game = &game;
    // Leaves room for a frame slowed by a busy machine to restart the count.
    int const frames = 2 * FramePacer::kShortFramesToPace + 10;
    ASSERT_TRUE(game.start(new ScriptedScreen(script, "A", "", frames)));
    EXPECT_TRUE(game.get_graphics()->vsync());
    for (int i = 0; i < frames; ++i) ASSERT_TRUE(game.step());
    ASSERT_EQ(script.elapsed.size(), static_cast<std::size_t>(frames));
    for (std::size_t i = script.elapsed.size() - 5; i < script.elapsed.size(); ++i)
        EXPECT_GE(script.elapsed[i], 1u) << "frame " << i;
}

TEST(GameOwnership, TheCurrentScreenGoesWithTheGame) {
    HeadlessDevices::choose_drivers();
    TempContent content;
    Script script;
    {
        Game game(small_config());
        script.game = &game;
        ASSERT_TRUE(game.start(new ScriptedScreen(script, "A", "", 5)));
        game.set_screen(new ScriptedScreen(script, "B", "", 5));
        EXPECT_EQ(script.log, (std::vector<std::string>{"track A", "destroy A", "track B"}));
        script.log.clear();
    }
    EXPECT_EQ(script.log, (std::vector<std::string>{"destroy B"}));
}

TEST(GameDefaults, TitleAndSizeConstructorOpensFullscreen) {
#if defined(__SANITIZE_ADDRESS__)
    // The default OpenGL window loads the system's GL libraries, which SDL
    // unloads at exit with allocations of theirs still held.
    __lsan::ScopedDisabler gl_libraries;
#endif
    HeadlessDevices::choose_drivers();
    TempContent content;
    Script script;
    Game game("titled", 64, 48);
    script.game = &game;
    ASSERT_TRUE(game.start(new ScriptedScreen(script, "A", "", 1)));
    EXPECT_TRUE(game.get_graphics()->fullscreen());
    EXPECT_EQ(game.get_graphics()->width(), 64);
    EXPECT_EQ(game.get_graphics()->height(), 48);
    EXPECT_STREQ(SDL_GetWindowTitle(game.get_graphics()->window()), "titled");
}

// Started where nothing can be shown, the game says so once and gives up.
TEST(GameWithoutDisplay, LoopReportsTheWindowAndReturnsNonZero) {
    HeadlessDevices::choose_drivers();
    TempContent content;
    std::string const requested = std::getenv("SDL_VIDEODRIVER");
    Script script;
    {
        Game game(small_config());
        script.game = &game;
        unsetenv("SDL_VIDEODRIVER");
        testing::internal::CaptureStderr();
        EXPECT_NE(game.loop(new ScriptedScreen(script, "A", "t.wav", 5)), 0);
        std::string const err = testing::internal::GetCapturedStderr();
        setenv("SDL_VIDEODRIVER", requested.c_str(), 1);
        EXPECT_EQ(err.rfind("scripted cannot open its window: ", 0), 0u) << err;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        EXPECT_EQ(game.get_audio(), nullptr);
        EXPECT_TRUE(script.log.empty());
    }
    EXPECT_EQ(script.log, (std::vector<std::string>{"destroy A"}));
}

}  // namespace
