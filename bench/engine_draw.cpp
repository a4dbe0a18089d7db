#include "engine/Graphics.h"
#include "engine/SpriteMap.h"
#include "engine/Text.h"

#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

// A headless 512 x 448 device over a scratch content/ folder holding one
// 128 x 96 sheet, which serves both as sprite sheet and as font.
class Bench {
public:
    Bench() : previous(std::filesystem::current_path()) {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_RENDER_DRIVER", "software", 0);
        setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 0);
        SDL_InitSubSystem(SDL_INIT_VIDEO);
        std::string pattern = (std::filesystem::temp_directory_path() / "quelvane-bench-XXXXXX").string();
        root = mkdtemp(pattern.data());
        std::filesystem::create_directories(root / "content");
        std::filesystem::current_path(root);
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 128, 96, 32, SDL_PIXELFORMAT_RGBA8888);
        for (int y = 0; y < 96; ++y) {
            auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(surface->pixels) +
                                                         y * surface->pitch);
            for (int x = 0; x < 128; ++x) row[x] = (x + y) % 3 == 0 ? 0u : 0xC08040FFu;
        }
        IMG_SavePNG(surface, (root / "content" / "sheet.png").string().c_str());
        SDL_FreeSurface(surface);
        Graphics::Config config;
        config.fullscreen = false;
        config.accelerated = false;
        config.vsync = false;
        config.width = 512;
        config.height = 448;
        graphics = std::make_unique<Graphics>(config);
    }
    ~Bench() {
        graphics.reset();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        std::filesystem::current_path(previous);
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }

    std::filesystem::path previous;
    std::filesystem::path root;
    std::unique_ptr<Graphics> graphics;
};

// One 8 x 16 cell: the cache lookup plus the renderer's copy.
void BM_EngineSpriteCell(benchmark::State& state) {
    Bench bench;
    SpriteMap sheet("sheet.png", 16, 8, 16);
    int frame = 0;
    for (auto _ : state) {
        sheet.draw(*bench.graphics, frame, 100, 100);
        frame = (frame + 1) % 96;
    }
    SDL_RenderPresent(bench.graphics->renderer());
}
BENCHMARK(BM_EngineSpriteCell);

// A 40-character line of text, one cell per byte.
void BM_EngineTextLine(benchmark::State& state) {
    Bench bench;
    Text font("sheet.png", 8, 16);
    std::string const line = "Crystals found on this planet: 12 of 40";
    for (auto _ : state) {
        font.draw(*bench.graphics, line, 256, 200, Text::Alignment::Center);
    }
    SDL_RenderPresent(bench.graphics->renderer());
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(line.size()));
}
BENCHMARK(BM_EngineTextLine);

// A long diagonal line, rasterised pixel by pixel by the game.
void BM_EngineDiagonalLine(benchmark::State& state) {
    Bench bench;
    for (auto _ : state) bench.graphics->draw_line({0, 0}, {511, 300}, 0xFFFFFFFFu);
    SDL_RenderPresent(bench.graphics->renderer());
}
BENCHMARK(BM_EngineDiagonalLine);

}  // namespace
