/*
 * Places, frames and draws one cave item; the box from rect() anchors both the picture and the hit
 * test in Planet::take_item.
 */
#include "world/Item.h"

#include "engine/Graphics.h"

Item::Item(Type type, double x, double y, int variant)
    : sprites("objects.png", 8, 16, 16), type(type), x(x), y(y), variant(variant) {}

// x is the middle and y the bottom edge: an item at (24, 32) covers (16, 16) to (32, 32).
Rect Item::rect() const { return Rect(x - 8, y - 16, x + 8, y); }

int Item::sprite() const {
    switch (type) {
    case Type::Crystal:
        return variant;
    case Type::Ceiling:
        return variant + 2;
    default:
        return 0;
    }
}

void Item::draw(Graphics& graphics, int x_offset, int y_offset) const {
    const Rect r = rect();
    // A margin of two cells keeps the test cheap without ever clipping a visible item.
    if (r.left - x_offset < -32 || r.right - x_offset > graphics.width() + 32) {
        return;
    }
    sprites.draw(graphics, sprite(), static_cast<int>(r.left - x_offset),
                 static_cast<int>(r.top - y_offset));
}
