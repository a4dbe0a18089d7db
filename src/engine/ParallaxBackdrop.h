#pragma once

#include <string>

class Graphics;

// A picture strip tiled across the picture and scrolled at a fraction of the camera's speed.
class ParallaxBackdrop {
public:
    ParallaxBackdrop(std::string const& file, int width, int height, double factor);

    // `factor` camera pixels move the strip by one pixel; `y` is not used.
    void draw(Graphics& graphics, double x, double y) const;

private:
    std::string file;
    int width;
    int height;
    double factor;
};
