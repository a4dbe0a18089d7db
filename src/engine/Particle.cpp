#include "engine/Particle.h"

#include "engine/Graphics.h"
#include "engine/Util.h"

Particle::Particle(float x, float y, float vx, float vy, float gravity, int color, int lifetime)
    : x(x), y(y), vx(vx), vy(vy), gravity(gravity), color(color), lifetime(lifetime) {}

void Particle::update(unsigned int elapsed) {
    float const t = static_cast<float>(elapsed);
    age = Util::add_saturated(age, elapsed);
    x += vx * t;
    y += vy * t;
    vy += gravity * t;
}

void Particle::draw(Graphics& graphics) const {
    // Past its lifetime a particle stays invisible instead of wrapping the alpha around.
    float remaining =
        lifetime > 0 ? 1.0f - static_cast<float>(age) / static_cast<float>(lifetime) : 0.0f;
    if (remaining < 0.0f) remaining = 0.0f;
    unsigned int const alpha = static_cast<unsigned int>(remaining * 255.0f);
    unsigned int const rgb = static_cast<unsigned int>(color) & 0xFFFFFF00u;
    // A particle flung far off by a long frame is held at the ends of int's range.
    graphics.draw_pixel({Util::saturate_int(x), Util::saturate_int(y)}, rgb | alpha);
}
