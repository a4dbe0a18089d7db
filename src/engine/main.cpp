#include "engine/CommandLine.h"
#include "engine/DataPath.h"
#include "engine/Game.h"
#include "screens/TitleScreen.h"

#include <cstdio>
#include <filesystem>
#include <string>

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

    Game::Config config;
    config.graphics.title = "Quelvane";
    config.graphics.fullscreen = options.fullscreen.value_or(false);
    config.graphics.scale = 2;
    config.graphics.width = Graphics::kViewWidth;
    config.graphics.height = Graphics::kViewHeight;
    config.graphics.content = data.folder();
    config.audio.content = data.folder();
    Game game(config);
    return game.loop(new TitleScreen(options.seed));
}
