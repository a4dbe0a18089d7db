#pragma once

class Graphics;

// An axis-aligned box in world pixels. Constructed as (left, top, right, bottom).
class Rect {
public:
    // Inline: the bodies' physics builds boxes every frame.
    Rect() : top(0), left(0), right(0), bottom(0) {}
    Rect(double left, double top, double right, double bottom)
        : top(top), left(left), right(right), bottom(bottom) {}

    bool intersect(Rect const& other) const;
    bool contains(double x, double y) const;
    void draw(Graphics& graphics, int x_offset, int y_offset, unsigned int colour,
              bool filled) const;

    double top;
    double left;
    double right;
    double bottom;
};

double clamp(double value, double low, double high);
