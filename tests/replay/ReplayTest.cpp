#include "engine/DeviceFrameSource.h"
#include "engine/Game.h"
#include "engine/HeadlessDevices.h"
#include "replay/ReplayPlayer.h"
#include "replay/ReplayReader.h"
#include "replay/ReplayRecorder.h"
#include "replay/ReplayWriter.h"
#include "screens/PlanetScreen.h"
#include "screens/TitleScreen.h"
#include "support/Replaying.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

namespace {

Game::Config headless_config() {
    HeadlessDevices::choose_drivers();
    Game::Config config;
    config.graphics = HeadlessDevices::graphics("Quelvane");
    return config;
}

void push_pad_button(SDL_GameControllerButton button) {
    SDL_Event event{};
    event.type = SDL_CONTROLLERBUTTONDOWN;
    event.cbutton.state = SDL_PRESSED;
    event.cbutton.button = static_cast<Uint8>(button);
    SDL_PushEvent(&event);
}

// The event waits in SDL's queue until a later step() reads it, so a key pushed down stays held
// over the following frames until its release is pushed.
void push_key(SDL_Scancode key, bool down) {
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.scancode = key;
    SDL_PushEvent(&event);
}

constexpr unsigned int kSeed = 424242;

// A new empty file of the test's own in /tmp; empty when none can be made.
std::string scratch_file() {
    char name[] = "/tmp/quelvane-replay-XXXXXX";
    // mkstemp writes the chosen name over the X's, so the template must be a writable array. The
    // descriptor is closed at once because the writer opens the file again by its path.
    int const fd = mkstemp(name);
    if (fd < 0) return "";
    close(fd);
    return name;
}

// Plays the real loop from the keyboard and the clock: straight to a planet
// with Select held, then a run to the right with a few jumps.
std::string record(std::string const& path) {
    Game game(headless_config());
    ReplayWriter writer;
    EXPECT_TRUE(writer.open(path, kSeed)) << writer.error();
    DeviceFrameSource devices(game);
    ReplayRecorder recorder(devices, writer);
    game.set_frame_source(&recorder);
    EXPECT_TRUE(game.start(new TitleScreen(kSeed)));
    push_key(SDL_SCANCODE_TAB, true);
    push_key(SDL_SCANCODE_RETURN, true);
    EXPECT_TRUE(game.step());
    // The title stays, taking no frame, until the first planet's scan is done.
    for (int wait = 0;
         wait < 60000 && dynamic_cast<PlanetScreen*>(game.current_screen()) == nullptr; ++wait)
        EXPECT_TRUE(game.step());
    EXPECT_NE(dynamic_cast<PlanetScreen*>(game.current_screen()), nullptr);
    push_key(SDL_SCANCODE_TAB, false);
    push_key(SDL_SCANCODE_RETURN, false);
    push_key(SDL_SCANCODE_RIGHT, true);
    for (int frame = 0; frame < 90; ++frame) {
        if (frame % 30 == 5) push_key(SDL_SCANCODE_SPACE, true);
        if (frame % 30 == 12) push_key(SDL_SCANCODE_SPACE, false);
        SDL_Delay(frame % 3);
        EXPECT_TRUE(game.step());
    }
    EXPECT_TRUE(writer.close()) << writer.error();
    EXPECT_EQ(writer.frames(), 91u);
    auto* planet = dynamic_cast<PlanetScreen*>(game.current_screen());
    EXPECT_NE(planet, nullptr);
    if (planet != nullptr) {
        EXPECT_GT(planet->get_player().x, 8192);
    }
    return game.digest();
}

TEST(Replay, APlayedGameReplaysToTheSameDigest) {
    std::string const path = scratch_file();
    ASSERT_FALSE(path.empty());
    std::string const recorded = record(path);

    ReplayReader reader;
    ASSERT_TRUE(reader.open(path)) << reader.error();
    EXPECT_EQ(reader.seed(), kSeed);
    EXPECT_EQ(replay_digest(reader, true), recorded);
    reader.rewind();
    EXPECT_EQ(replay_digest(reader, false), recorded);

    // One frame a millisecond longer: the game ends elsewhere.
    reader.rewind();
    {
        ReplayWriter changed;
        ASSERT_TRUE(changed.open(path, reader.seed())) << changed.error();
        for (std::uint32_t frame = 0; reader.next(); ++frame) {
            changed.add(reader.state(), reader.elapsed() + (frame + 1 == reader.frames() ? 1 : 0));
        }
        ASSERT_TRUE(changed.close()) << changed.error();
    }
    ASSERT_TRUE(reader.open(path)) << reader.error();
    std::remove(path.c_str());
    EXPECT_NE(replay_digest(reader, false), recorded);
}

// A player who bound a quit key or controller button stops a replay they
// watch with it, as they leave the live game; other keys and buttons do
// nothing, since a replay reads no input.
TEST(Replay, AQuitKeyOrButtonStopsAWatchedReplay) {
    std::string const path = scratch_file();
    ASSERT_FALSE(path.empty());
    record(path);
    ReplayReader reader;
    ASSERT_TRUE(reader.open(path)) << reader.error();
    std::remove(path.c_str());

    Game game(headless_config());
    ReplayPlayer player(reader, true);
    player.set_quit_keys({SDL_SCANCODE_Q});
    player.set_quit_pad_buttons({SDL_CONTROLLER_BUTTON_GUIDE});
    game.set_frame_source(&player);
    game.set_drawing(false);
    // Past the title's first frame and its wait for the first planet's scan,
    // which takes no frame. A wait sleeps 1 ms in computed frames: a minute
    // at the least, since the scan's niced thread gets little of a loaded
    // machine (a bound of 2 s let the counted frames begin at the title).
    auto const past_the_title = [&game] {
        ASSERT_TRUE(game.step());
        for (int wait = 0;
             wait < 60000 && dynamic_cast<PlanetScreen*>(game.current_screen()) == nullptr; ++wait)
            ASSERT_TRUE(game.step());
        ASSERT_NE(dynamic_cast<PlanetScreen*>(game.current_screen()), nullptr);
    };
    // One frame of the replay: the steps that wait for the screen's answer
    // (as long as the machine takes to work it out) take none.
    auto const frame = [&game] {
        for (int wait = 0; wait < 60000 && !game.current_screen()->ready(); ++wait)
            if (!game.step()) return false;
        return game.step();
    };
    ASSERT_TRUE(game.start(new TitleScreen(reader.seed())));
    push_key(SDL_SCANCODE_ESCAPE, true);
    push_pad_button(SDL_CONTROLLER_BUTTON_START);
    past_the_title();
    int frames = 1;
    while (frames < 70 && frame()) ++frames;
    EXPECT_EQ(frames, 70);
    EXPECT_FALSE(player.stopped());
    push_key(SDL_SCANCODE_Q, true);
    while (frame()) ++frames;
    EXPECT_TRUE(player.stopped());
    EXPECT_EQ(frames, 70);

    // The same replay again, stopped by the controller's quit button.
    reader.rewind();
    ReplayPlayer watched(reader, true);
    watched.set_quit_pad_buttons({SDL_CONTROLLER_BUTTON_GUIDE});
    game.set_frame_source(&watched);
    ASSERT_TRUE(game.start(new TitleScreen(reader.seed())));
    past_the_title();
    for (frames = 1; frames < 5 && frame();) ++frames;
    push_pad_button(SDL_CONTROLLER_BUTTON_GUIDE);
    while (frame()) ++frames;
    EXPECT_TRUE(watched.stopped());
    EXPECT_EQ(frames, 5);
}

}  // namespace
