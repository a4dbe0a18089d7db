#include "engine/CommandLine.h"
#include "engine/DataPath.h"
#include "engine/DeviceFrameSource.h"
#include "engine/Game.h"
#include "engine/HeadlessDevices.h"
#include "engine/UserFolders.h"
#include "engine/Util.h"
#include "input_audio/ControlTable.h"
#include "input_audio/Settings.h"
#include "replay/ReplayPlayer.h"
#include "replay/ReplayReader.h"
#include "replay/ReplayRecorder.h"
#include "replay/ReplayWriter.h"
#include "screens/TitleScreen.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <new>
#include <optional>
#include <string>
#include <vector>

namespace {

// Status of a replay or recording that could not be read or written.
constexpr int kExitBadFile = 2;
// Status of a replay stopped before its end, whose digest is partial.
constexpr int kExitStopped = 3;

// What every mode starts from: the command line, the data and the player's
// settings.
struct Setup {
    std::string program;
    CommandLine::Options options;
    DataPath data;
    UserFolders folders;
    std::filesystem::path settings_file;
    Settings settings;
    // A settings folder that cannot be written to is reported once.
    bool save_failed = false;
};

Setup load_setup(std::string program, CommandLine::Options options) {
#ifdef QUELVANE_APP_ID
    // Desktops match the window to its desktop entry and icon by its class.
    setenv("SDL_VIDEO_X11_WMCLASS", QUELVANE_APP_ID, 0);
    setenv("SDL_VIDEO_WAYLAND_WMCLASS", QUELVANE_APP_ID, 0);
#endif
    SDL_SetHint(SDL_HINT_APP_NAME, "Quelvane");

    DataPath data = DataPath::locate();
    UserFolders folders = UserFolders::from_environment();
    std::filesystem::path settings_file = folders.config() / "settings.ini";
    return {std::move(program), std::move(options),       std::move(data),
            std::move(folders), std::move(settings_file), Settings()};
}

// Said by the modes that show or play the game's images and sounds.
void say_if_data_missing(Setup const& setup) {
    if (!setup.data.found()) std::fprintf(stderr, "%s\n", setup.data.missing_message().c_str());
}

// Read once a mode has opened its replay file, so that a bad file is the only
// thing said.
void read_settings(Setup& setup) {
    std::vector<std::string> messages;
    setup.settings = Settings::load(setup.settings_file, messages);
    for (auto const& message : messages) std::fprintf(stderr, "%s\n", message.c_str());
}

// The game's configuration: its window, its sound and the player's keys.
Game::Config configure(Setup const& setup) {
    Game::Config config;
    config.graphics.title = "Quelvane";
    config.graphics.fullscreen = setup.options.fullscreen.value_or(setup.settings.fullscreen());
    config.graphics.scale = 2;
    config.graphics.width = Graphics::kViewWidth;
    config.graphics.height = Graphics::kViewHeight;
    config.graphics.window_width = setup.settings.window_size().x;
    config.graphics.window_height = setup.settings.window_size().y;
    config.graphics.content = setup.data.folder();
    config.graphics.icon = "icon.png";
    config.audio.content = setup.data.folder();
    config.audio.music_volume = setup.settings.music_volume();
    config.audio.effects_volume = setup.settings.effects_volume();
    return config;
}

// The one gate to the player's files: the screenshots and every settings
// write go through what this installs. Only the modes in which the player
// plays install it; a replay writes nothing of the player's.
void let_play_write_player_files(Game& game, Setup& setup) {
    game.set_screenshot_folder(setup.folders.screenshots());
    // F and the window's size are remembered; a folder that cannot be written
    // to is reported once.
    auto const save = [&setup] {
        std::string const error = setup.settings.save(setup.settings_file);
        if (!error.empty() && !setup.save_failed) std::fprintf(stderr, "%s\n", error.c_str());
        setup.save_failed = setup.save_failed || !error.empty();
    };
    game.on_fullscreen_change([&setup, save](bool on) {
        setup.settings.set_fullscreen(on);
        save();
    });
    game.on_window_size_change([&setup, save](SDL_Point size) {
        setup.settings.set_window_size(size);
        save();
    });
}

// Both replay modes end with the state the game ended in, for comparison; a
// digest that is lost fails the run.
// Writes `text` on the standard output; `status`, or 1 with a message when
// it could not be written (a closed or full output), so no answer is lost
// unnoticed.
int print_out(std::string const& program, std::string const& text, char const* what, int status) {
    std::fputs(text.c_str(), stdout);
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::fprintf(stderr, "%s: cannot write the %s: %s\n", program.c_str(), what,
                     std::strerror(errno));
        return 1;
    }
    return status;
}

int print_digest(Setup const& setup, Game const& game, bool partial, int status) {
    std::string const line = "digest: " + game.digest() + (partial ? " (partial)" : "") + "\n";
    return print_out(setup.program, line, "digest", status);
}

// A recording or a replay must never take the place of a closed standard
// stream; those read /dev/null instead, so that writing to them fails.
void hold_standard_streams() {
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        if (fcntl(fd, F_GETFD) >= 0 || errno != EBADF) continue;
        int const null = open("/dev/null", O_RDONLY);
        if (null >= 0 && null != fd) {
            dup2(null, fd);
            close(null);
        }
    }
}

// Live and recorded play: the player's own keys and controller buttons, and
// the files play may write.
void let_player_play(Game& game, Setup& setup) {
    game.get_input().set_key_binds(setup.settings.key_binds());
    game.get_input().set_quit_keys(setup.settings.quit_keys());
    game.get_input().set_pad_binds(setup.settings.pad_binds());
    game.get_input().set_quit_pad_buttons(setup.settings.quit_pad_buttons());
    let_play_write_player_files(game, setup);
}

int play_live(Setup& setup) {
    say_if_data_missing(setup);
    read_settings(setup);
    Game game(configure(setup));
    let_player_play(game, setup);
    return game.loop(new TitleScreen(setup.options.seed));
}

int play_recorded(Setup& setup) {
    // A recording's seed is drawn now, as a new game would draw it, so that
    // the file holds it from the start.
    unsigned int const seed = setup.options.seed.value_or(Util::random_seed());
    ReplayWriter writer;
    if (!writer.open(*setup.options.record, seed)) {
        std::fprintf(stderr, "%s: cannot record to %s\n", setup.program.c_str(),
                     writer.error().c_str());
        return kExitBadFile;
    }
    // Said when it happens; the game plays on and ends with status 2.
    auto const report = [&setup](std::string const& error) {
        std::fprintf(stderr, "%s: cannot record to %s; the game plays on unrecorded\n",
                     setup.program.c_str(), error.c_str());
    };
    writer.on_failure(report);
    // A file that takes no byte, such as a full device, fails at its header.
    if (!writer.error().empty()) report(writer.error());
    say_if_data_missing(setup);
    read_settings(setup);
    Game game(configure(setup));
    let_player_play(game, setup);
    DeviceFrameSource devices(game);
    ReplayRecorder recorder(devices, writer);
    game.set_frame_source(&recorder);
    int const status = game.loop(new TitleScreen(seed));
    if (!writer.close()) return kExitBadFile;
    return status == 0 ? print_digest(setup, game, false, status) : status;
}

int play_replay(Setup& setup) {
    ReplayReader reader;
    if (!reader.open(*setup.options.replay)) {
        std::fprintf(stderr, "%s: cannot replay %s\n", setup.program.c_str(),
                     reader.error().c_str());
        return kExitBadFile;
    }
    if (reader.cut_off()) {
        std::fprintf(stderr,
                     "%s: %s was cut off (its game did not end it); replaying its %u frames\n",
                     setup.program.c_str(), setup.options.replay->c_str(),
                     static_cast<unsigned int>(reader.frames()));
    }
    bool const fast = setup.options.fast;
    // Nobody watches a fast replay: no window on a display, no sound, unless
    // the caller chose drivers.
    if (fast) HeadlessDevices::choose_drivers();
    // Nor does it need the game's images and sounds: it loads none.
    if (!fast) say_if_data_missing(setup);
    read_settings(setup);
    Game::Config config = configure(setup);
    if (fast) {
        config.graphics.accelerated = false;
        config.graphics.vsync = false;
        config.graphics.icon.clear();
        config.audio.sound = false;
    }
    Game game(config);
    game.get_input().set_key_binds(setup.settings.key_binds());
    // Read by nothing but the list of controls: a replay takes no input.
    game.get_input().set_quit_keys(setup.settings.quit_keys());
    ReplayPlayer player(reader, !fast);
    player.set_quit_keys(setup.settings.quit_keys());
    player.set_quit_pad_buttons(setup.settings.quit_pad_buttons());
    game.set_frame_source(&player);
    game.set_drawing(!fast);
    int const status = game.loop(new TitleScreen(reader.seed()));
    if (status != 0) return status;
    return player.stopped() ? print_digest(setup, game, true, kExitStopped)
                            : print_digest(setup, game, false, 0);
}

}  // namespace

// The entry point is the one place that knows every layer: it hands the shell its first screen.
int main(int argc, char** argv) {
    std::string program = argc > 0 && argv[0][0] != '\0'
                              ? std::filesystem::path(argv[0]).filename().string()
                              : "quelvane";
    CommandLine::Result const command = CommandLine::parse(argc, argv);
    if (!command.error.empty()) {
        std::fprintf(stderr, "%s: %s\n%s", program.c_str(), command.error.c_str(),
                     CommandLine::usage(program, ControlTable::help_text()).c_str());
        return CommandLine::kExitUsage;
    }
    CommandLine::Options const& options = command.options;
    if (options.help)
        return print_out(program, CommandLine::usage(program, ControlTable::help_text()), "usage",
                         0);
    if (options.version) return print_out(program, CommandLine::version(), "version", 0);

    hold_standard_streams();
    // A digest, recording, setting or picture that cannot be written fails
    // with a message, before anything of them is written.
    Util::let_writes_fail();
    try {
        Setup setup = load_setup(program, options);
        if (options.replay) return play_replay(setup);
        if (options.record) return play_recorded(setup);
        return play_live(setup);
    } catch (std::bad_alloc const&) {
        std::fprintf(stderr, "%s: out of memory\n", program.c_str());
        return 1;
    }
}
