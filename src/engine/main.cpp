#include "engine/Game.h"
#include "screens/TitleScreen.h"

// The entry point is the one place that knows every layer: it hands the shell its first screen.
int main(int, char**) {
    Game::Config config;
    config.graphics.title = "Quelvane";
    config.graphics.fullscreen = false;
    config.graphics.scale = 2;
    config.graphics.width = 512;
    config.graphics.height = 448;
    Game game(config);
    return game.loop(new TitleScreen());
}
