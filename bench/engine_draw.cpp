#include "engine/Graphics.h"
#include "engine/HeadlessDevices.h"
#include "engine/SpriteMap.h"
#include "engine/Text.h"
#include "support/TempContent.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

// A headless 512 x 448 device over a scratch content/ folder holding one
// 128 x 96 sheet, which serves both as sprite sheet and as font.
class Bench {
public:
    Bench() {
        HeadlessDevices::choose_drivers();
        SDL_InitSubSystem(SDL_INIT_VIDEO);
        content.write_png("sheet.png", 128, 96,
                          [](int x, int y) { return (x + y) % 3 == 0 ? 0u : 0xC08040FFu; });
        graphics = std::make_unique<Graphics>(HeadlessDevices::graphics("bench"));
    }
    ~Bench() {
        graphics.reset();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    TempContent content;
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
