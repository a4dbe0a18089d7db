#pragma once

#include "engine/SpriteMap.h"
#include "world/Rect.h"

class Graphics;

// A crystal on a cave floor or a decoration hanging under a cave ceiling.
class Item {
public:
    enum class Type : int { None = 0, Crystal = 1, Ceiling = 2 };

    Item(Type type, double x, double y, int variant);

    Rect rect() const;
    int sprite() const;
    void draw(Graphics& graphics, int x_offset, int y_offset) const;

    SpriteMap sprites;
    Type type;
    double x;
    double y;
    int variant;
};
