#pragma once

#include "engine/Graphics.h"
#include "engine/HeadlessDevices.h"

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <set>
#include <utility>
#include <vector>

// A headless graphics device whose window is exactly its logical picture, so
// that every drawn pixel can be read back at its own coordinates.
class Canvas {
public:
    explicit Canvas(int width = 64, int height = 64, int scale = 1) {
        HeadlessDevices::choose_drivers();
        SDL_InitSubSystem(SDL_INIT_VIDEO);
        graphics = std::make_unique<Graphics>(config(width, height, scale));
        graphics->clear();
    }
    ~Canvas() {
        graphics.reset();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    Canvas(Canvas const&) = delete;
    Canvas& operator=(Canvas const&) = delete;

    static Graphics::Config config(int width, int height, int scale) {
        Graphics::Config config = HeadlessDevices::graphics("canvas", width, height);
        config.scale = scale;
        return config;
    }

    // The picture as 0xRRGGBBAA, row by row.
    std::vector<std::uint32_t> pixels() const {
        int w = 0;
        int h = 0;
        SDL_GetRendererOutputSize(graphics->renderer(), &w, &h);
        std::vector<std::uint32_t> out(static_cast<std::size_t>(w) * h);
        SDL_RenderReadPixels(graphics->renderer(), nullptr, SDL_PIXELFORMAT_RGBA8888, out.data(),
                             w * 4);
        return out;
    }

    std::uint32_t at(int x, int y) const {
        return pixels()[static_cast<std::size_t>(y) * width() + x];
    }

    // Every pixel that is no longer opaque black.
    std::set<std::pair<int, int>> lit() const {
        std::set<std::pair<int, int>> out;
        auto const all = pixels();
        for (int y = 0; y < height(); ++y) {
            for (int x = 0; x < width(); ++x) {
                if (all[static_cast<std::size_t>(y) * width() + x] != 0x000000FFu)
                    out.insert({x, y});
            }
        }
        return out;
    }

    int width() const { return graphics->width(); }
    int height() const { return graphics->height(); }

    std::unique_ptr<Graphics> graphics;
};
