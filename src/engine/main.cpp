#include "engine/CommandLine.h"
#include "engine/DataPath.h"
#include "engine/Game.h"
#include "engine/Util.h"
#include "input_audio/ReplayPlayer.h"
#include "input_audio/ReplayReader.h"
#include "input_audio/ReplayRecorder.h"
#include "input_audio/ReplayWriter.h"
#include "screens/TitleScreen.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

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
            setenv("SDL_VIDEODRIVER", "offscreen", 0);
            setenv("SDL_RENDER_DRIVER", "software", 0);
            setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 0);
            setenv("SDL_AUDIODRIVER", "dummy", 0);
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

    Game::Config config;
    config.graphics.title = "Quelvane";
    config.graphics.fullscreen = options.fullscreen.value_or(false);
    config.graphics.scale = 2;
    config.graphics.width = Graphics::kViewWidth;
    config.graphics.height = Graphics::kViewHeight;
    config.graphics.content = data.folder();
    config.audio.content = data.folder();
    if (options.replay && options.fast) {
        config.graphics.accelerated = false;
        config.graphics.vsync = false;
    }
    Game game(config);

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
