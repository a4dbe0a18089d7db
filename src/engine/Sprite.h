/*
 * Describes a picture by its file name and source rectangle; no image is held here, and drawing
 * can be overridden by a derived class.
 */
#pragma once

#include <SDL.h>

#include <string>

class Graphics;

// One fixed rectangle of one image.
class Sprite {
public:
    Sprite(std::string const& file, int x, int y, int w, int h);

    virtual void draw(Graphics& graphics, int x, int y) const;
    virtual void draw_ex(Graphics& graphics, int x, int y, bool flip, float angle, int center_x,
                         int center_y) const;

private:
    SDL_Rect source;
    std::string file;
};
