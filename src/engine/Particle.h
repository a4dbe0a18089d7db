#pragma once

class Graphics;

// One moving, falling pixel that fades out over its lifetime.
class Particle {
public:
    Particle(float x, float y, float vx, float vy, float gravity, int color, int lifetime);

    void update(unsigned int elapsed);
    void draw(Graphics& graphics) const;

    float x;
    float y;
    float vx;
    float vy;
    float gravity;
    int color;
    int lifetime;
    int age = 0;
};
