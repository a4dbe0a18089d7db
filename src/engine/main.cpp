#include "engine/CommandLine.h"
#include "engine/DataPath.h"
#include "engine/DeviceFrameSource.h"
#include "engine/Game.h"
#include "engine/HeadlessDevices.h"
#include "engine/UserFolders.h"
#include "engine/Util.h"
#include "input_audio/Settings.h"
#include "replay/ReplayPlayer.h"
#include "replay/ReplayReader.h"
#include "replay/ReplayRecorder.h"
#include "replay/ReplayWriter.h"
#include "screens/TitleScreen.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

// Status of a replay or recording that could not be read or written.
constexpr int kExitBadFile = 2;

// What every mode starts from: the command line, the data and the player's
// settings.
struct Setup {
    std::string program;
    CommandLine::Options options;
    DataPath data;
    UserFolders folders;
    std::filesystem::path settings_file;
    Settings settings;
};

Setup load_setup(std::string program, CommandLine::Options options) {
#ifdef QUELVANE_APP_ID
    // Desktops match the window to its desktop entry and icon by its class.
    setenv("SDL_VIDEO_X11_WMCLASS", QUELVANE_APP_ID, 0);
    setenv("SDL_VIDEO_WAYLAND_WMCLASS", QUELVANE_APP_ID, 0);
#endif
    SDL_SetHint(SDL_HINT_APP_NAME, "Quelvane");

    DataPath data = DataPath::locate();
    if (!data.found()) std::fprintf(stderr, "%s\n", data.missing_message().c_str());
    UserFolders folders = UserFolders::from_environment();
    std::filesystem::path settings_file = folders.config() / "settings.ini";
    return {std::move(program), std::move(options),       std::move(data),
            std::move(folders), std::move(settings_file), Settings()};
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
    config.graphics.content = setup.data.folder();
    config.audio.content = setup.data.folder();
    config.audio.music_volume = setup.settings.music_volume();
    config.audio.effects_volume = setup.settings.effects_volume();
    return config;
}

void install_writers(Game& game, Setup& setup, bool& save_failed) {
    game.set_screenshot_folder(setup.folders.screenshots());
    // F is remembered; a folder that cannot be written to is reported once.
    game.on_fullscreen_change([&setup, &save_failed](bool on) {
        setup.settings.set_fullscreen(on);
        std::string const error = setup.settings.save(setup.settings_file);
        if (!error.empty() && !save_failed) std::fprintf(stderr, "%s\n", error.c_str());
        save_failed = save_failed || !error.empty();
    });
}

// Both replay modes end with the state the game ended in, for comparison.
void print_digest(Game const& game) {
    std::printf("digest: %s\n", game.digest().c_str());
    std::fflush(stdout);
}

int play_live(Setup& setup) {
    read_settings(setup);
    Game game(configure(setup));
    game.get_input().set_key_binds(setup.settings.key_binds());
    bool save_failed = false;
    install_writers(game, setup, save_failed);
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
    read_settings(setup);
    Game game(configure(setup));
    game.get_input().set_key_binds(setup.settings.key_binds());
    bool save_failed = false;
    install_writers(game, setup, save_failed);
    DeviceFrameSource devices(game);
    ReplayRecorder recorder(devices, writer);
    game.set_frame_source(&recorder);
    int const status = game.loop(new TitleScreen(seed));
    if (!writer.close()) {
        std::fprintf(stderr, "%s: cannot record to %s\n", setup.program.c_str(),
                     writer.error().c_str());
        return kExitBadFile;
    }
    if (status == 0) print_digest(game);
    return status;
}

int play_replay(Setup& setup) {
    ReplayReader reader;
    if (!reader.open(*setup.options.replay)) {
        std::fprintf(stderr, "%s: cannot replay %s\n", setup.program.c_str(),
                     reader.error().c_str());
        return kExitBadFile;
    }
    bool const fast = setup.options.fast;
    // Nobody watches a fast replay: no window on a display, no sound, unless
    // the caller chose drivers.
    if (fast) HeadlessDevices::choose_drivers();
    read_settings(setup);
    Game::Config config = configure(setup);
    if (fast) {
        config.graphics.accelerated = false;
        config.graphics.vsync = false;
    }
    Game game(config);
    game.get_input().set_key_binds(setup.settings.key_binds());
    bool save_failed = false;
    install_writers(game, setup, save_failed);
    ReplayPlayer player(reader, !fast);
    game.set_frame_source(&player);
    game.set_drawing(!fast);
    int const status = game.loop(new TitleScreen(reader.seed()));
    if (status == 0) print_digest(game);
    return status;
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
                     CommandLine::usage(program).c_str());
        return CommandLine::kExitUsage;
    }
    CommandLine::Options const& options = command.options;
    if (options.help) {
        std::fputs(CommandLine::usage(program).c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::fputs(CommandLine::version().c_str(), stdout);
        return 0;
    }

    Setup setup = load_setup(std::move(program), options);
    if (options.replay) return play_replay(setup);
    if (options.record) return play_recorded(setup);
    return play_live(setup);
}
