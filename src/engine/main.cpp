#include "engine/CommandLine.h"
#include "engine/DataPath.h"
#include "engine/Game.h"
#include "engine/HeadlessDevices.h"
#include "engine/UserFolders.h"
#include "engine/Util.h"
#include "input_audio/ReplayPlayer.h"
#include "input_audio/ReplayReader.h"
#include "input_audio/ReplayRecorder.h"
#include "input_audio/ReplayWriter.h"
#include "input_audio/Settings.h"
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

// Both replay modes end with the state the game ended in, for comparison.
void print_digest(Game const& game) {
    std::printf("digest: %s\n", game.digest().c_str());
    std::fflush(stdout);
}

}  // namespace

// The entry point is the one place that knows every layer: it hands the shell its first screen.
int main(int argc, char** argv) {
    std::string const program = argc > 0 && argv[0][0] != '\0'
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

#ifdef QUELVANE_APP_ID
    // Desktops match the window to its desktop entry and icon by its class.
    setenv("SDL_VIDEO_X11_WMCLASS", QUELVANE_APP_ID, 0);
    setenv("SDL_VIDEO_WAYLAND_WMCLASS", QUELVANE_APP_ID, 0);
#endif
    SDL_SetHint(SDL_HINT_APP_NAME, "Quelvane");

    DataPath const data = DataPath::locate();
    if (!data.found()) std::fprintf(stderr, "%s\n", data.missing_message().c_str());

    ReplayReader reader;
    if (options.replay) {
        if (!reader.open(*options.replay)) {
            std::fprintf(stderr, "%s: cannot replay %s\n", program.c_str(), reader.error().c_str());
            return kExitBadFile;
        }
        if (options.fast) {
            // Nobody watches a fast replay: no window on a display, no sound,
            // unless the caller chose drivers.
            HeadlessDevices::choose_drivers();
        }
    }

    // A recording's seed is drawn now, as a new game would draw it, so that
    // the file holds it from the start.
    std::optional<unsigned int> seed = options.seed;
    ReplayWriter writer;
    if (options.record) {
        if (!seed) seed = Util::random_seed();
        if (!writer.open(*options.record, *seed)) {
            std::fprintf(stderr, "%s: cannot record to %s\n", program.c_str(),
                         writer.error().c_str());
            return kExitBadFile;
        }
    }

    UserFolders const folders = UserFolders::from_environment();
    std::filesystem::path const settings_file = folders.config() / "settings.ini";
    std::vector<std::string> messages;
    Settings settings = Settings::load(settings_file, messages);
    for (auto const& message : messages) std::fprintf(stderr, "%s\n", message.c_str());

    Game::Config config;
    config.graphics.title = "Quelvane";
    config.graphics.fullscreen = options.fullscreen.value_or(settings.fullscreen());
    config.graphics.scale = 2;
    config.graphics.width = Graphics::kViewWidth;
    config.graphics.height = Graphics::kViewHeight;
    config.graphics.window_width = settings.window_size().x;
    config.graphics.window_height = settings.window_size().y;
    config.graphics.content = data.folder();
    config.graphics.icon = "icon.png";
    config.audio.content = data.folder();
    config.audio.music_volume = settings.music_volume();
    config.audio.effects_volume = settings.effects_volume();
    if (options.replay && options.fast) {
        config.graphics.accelerated = false;
        config.graphics.vsync = false;
    }
    Game game(config);
    game.get_input().set_key_binds(settings.key_binds());
    game.set_screenshot_folder(folders.screenshots());
    // F and the window's size are remembered; a folder that cannot be written
    // to is reported once.
    bool save_failed = false;
    auto const save_settings = [&] {
        std::string const error = settings.save(settings_file);
        if (!error.empty() && !save_failed) std::fprintf(stderr, "%s\n", error.c_str());
        save_failed = save_failed || !error.empty();
    };
    game.on_fullscreen_change([&](bool on) {
        settings.set_fullscreen(on);
        save_settings();
    });
    game.on_window_size_change([&](SDL_Point size) {
        settings.set_window_size(size);
        save_settings();
    });

    if (options.replay) {
        ReplayPlayer player(reader, !options.fast);
        game.set_frame_source(&player);
        game.set_drawing(!options.fast);
        int const status = game.loop(new TitleScreen(reader.seed()));
        if (status == 0) print_digest(game);
        return status;
    }
    if (options.record) {
        ReplayRecorder recorder(game, writer);
        game.set_frame_source(&recorder);
        int const status = game.loop(new TitleScreen(seed));
        if (!writer.close()) {
            std::fprintf(stderr, "%s: cannot record to %s\n", program.c_str(),
                         writer.error().c_str());
            return kExitBadFile;
        }
        if (status == 0) print_digest(game);
        return status;
    }
    return game.loop(new TitleScreen(seed));
}
