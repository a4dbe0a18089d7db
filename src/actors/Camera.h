#pragma once

#include "world/Rect.h"

class Planet;
class Player;

// The top-left corner of the view, following the player lazily.
class Camera {
public:
    Camera();

    Rect focus() const;
    void update(Player const& player, Planet const& planet, unsigned int elapsed);
    void snap(Player const& player, Planet const& planet);

    double x;
    double y;
};
