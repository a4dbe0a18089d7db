#pragma once

class Graphics;

// An axis-aligned box in world pixels. Constructed as (left, top, right, bottom).
class Rect {
public:
    Rect();
    Rect(double left, double top, double right, double bottom);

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
