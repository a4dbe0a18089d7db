/*
 * Draws one cell of a sheet by its frame number, working out the cell's rectangle afresh on each
 * call. Both methods divide by the column count, which therefore must not be zero.
 */
#include "engine/SpriteMap.h"

#include "engine/Graphics.h"

#include <SDL.h>

SpriteMap::SpriteMap(std::string const& file, int columns, int width, int height)
    : file(file), columns(columns), width(width), height(height) {}

void SpriteMap::draw(Graphics& graphics, int frame, int x, int y) const {
    // Frames count from 0: with 4 columns of 16 x 24 cells, frame 6 is column 2, row 1, so the
    // source starts at (32, 24).
    SDL_Rect const source{width * (frame % columns), height * (frame / columns), width, height};
    SDL_Rect const destination{x, y, width, height};
    graphics.blit(file, &source, &destination);
}

void SpriteMap::draw_ex(Graphics& graphics, int frame, int x, int y, bool flip, float angle,
                        int center_x, int center_y) const {
    SDL_Rect const source{width * (frame % columns), height * (frame / columns), width, height};
    SDL_Rect const destination{x, y, width, height};
    SDL_Point const center{center_x, center_y};
    graphics.blit_ex(file, &source, &destination, angle, &center,
                     flip ? Graphics::FlipDirection::Horizontal : Graphics::FlipDirection::None);
}
