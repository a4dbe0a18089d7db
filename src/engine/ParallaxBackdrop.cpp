#include "engine/ParallaxBackdrop.h"

#include "engine/Graphics.h"

#include <SDL.h>

ParallaxBackdrop::ParallaxBackdrop(std::string const& file, int width, int height, double factor)
    : file(file), width(width), height(height), factor(factor) {}

void ParallaxBackdrop::draw(Graphics& graphics, double x, double) const {
    // A strip without width would never reach the right edge.
    if (width <= 0) return;
    SDL_Rect source{0, 0, width, height};
    SDL_Rect destination{factor != 0 ? static_cast<int>(-x / factor) : 0, 0, width, height};
    // Copies wholly left of the picture would draw nothing; skip them at once.
    if (destination.x + width <= 0) destination.x += (-destination.x / width) * width;
    while (destination.x < graphics.width()) {
        graphics.blit(file, &source, &destination);
        destination.x += width;
    }
}
