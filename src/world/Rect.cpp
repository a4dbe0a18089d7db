/*
 * Tests and draws boxes in world pixels, with y growing downwards.
 */
#include "world/Rect.h"

#include "engine/Graphics.h"

bool Rect::intersect(Rect const& other) const {
    // Strict comparisons: boxes that merely share an edge do not intersect, whereas contains()
    // accepts a point on the edge.
    return other.right > left && right > other.left && other.bottom > top && bottom > other.top;
}

bool Rect::contains(double x, double y) const {
    return left <= x && x <= right && top <= y && y <= bottom;
}

void Rect::draw(Graphics& graphics, int x_offset, int y_offset, unsigned int colour,
                bool filled) const {
    Graphics::Point const a{static_cast<int>(left - x_offset), static_cast<int>(top - y_offset)};
    Graphics::Point const b{static_cast<int>(right - x_offset),
                            static_cast<int>(bottom - y_offset)};
    graphics.draw_rect(a, b, colour, filled);
}

// With low above high, a value under low still gives low.
double clamp(double value, double low, double high) {
    if (value < low) return low;
    if (high < value) return high;
    return value;
}
