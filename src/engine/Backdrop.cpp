/*
 * Blits one picture file on each draw; update is an empty hook.
 */
#include "engine/Backdrop.h"

#include "engine/Graphics.h"

Backdrop::Backdrop(std::string const& file) : file(file) {}

void Backdrop::update() {}

void Backdrop::draw(Graphics& graphics) const { graphics.blit(file, nullptr, nullptr); }
