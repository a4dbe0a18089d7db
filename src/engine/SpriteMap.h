#pragma once

#include <string>

class Graphics;

// A sprite sheet: an image cut into equal cells numbered row by row.
class SpriteMap {
public:
    SpriteMap(std::string const& file, int columns, int width, int height);

    void draw(Graphics& graphics, int frame, int x, int y) const;
    void draw_ex(Graphics& graphics, int frame, int x, int y, bool flip, float angle, int center_x,
                 int center_y) const;

private:
    std::string file;
    int columns;
    int width;
    int height;
};
