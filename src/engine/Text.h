#pragma once

#include <string>

class Graphics;

// A bitmap font: 16 x 6 cells holding ASCII 32 to 126, and its text layout.
class Text {
public:
    enum class Alignment { Left = 0, Center = 1, Right = 2 };

    Text(std::string const& file, int width, int height);

    void draw(Graphics& graphics, std::string const& text, int x, int y, Alignment alignment) const;

private:
    std::string file;
    int width;
    int height;
};
