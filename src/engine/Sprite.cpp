/*
 * Copies one stored rectangle of an image to a given position. The destination takes its width and
 * height from the source, so a caller gives only the position and, in the second form, the flip,
 * angle and center.
 */
#include "engine/Sprite.h"

#include "engine/Graphics.h"

Sprite::Sprite(std::string const& file, int x, int y, int w, int h)
    : source{x, y, w, h}, file(file) {}

void Sprite::draw(Graphics& graphics, int x, int y) const {
    SDL_Rect const destination{x, y, source.w, source.h};
    graphics.blit(file, &source, &destination);
}

void Sprite::draw_ex(Graphics& graphics, int x, int y, bool flip, float angle, int center_x,
                     int center_y) const {
    SDL_Rect const destination{x, y, source.w, source.h};
    SDL_Point const center{center_x, center_y};
    graphics.blit_ex(file, &source, &destination, angle, &center,
                     flip ? Graphics::FlipDirection::Horizontal : Graphics::FlipDirection::None);
}
