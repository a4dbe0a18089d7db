/*
 * Sets the environment variables by which SDL picks its drivers and builds a matching Graphics
 * configuration.
 */
#include "engine/HeadlessDevices.h"

#include <cstdlib>
#include <utility>

void HeadlessDevices::choose_drivers() {
    // The final 0 keeps setenv from replacing a variable that is already set.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_RENDER_DRIVER", "software", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 0);
}

Graphics::Config HeadlessDevices::graphics(std::string title, int width, int height) {
    Graphics::Config config;
    config.fullscreen = false;
    config.accelerated = false;
    config.vsync = false;
    config.title = std::move(title);
    config.width = width;
    config.height = height;
    return config;
}
