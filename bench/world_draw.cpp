#include "engine/Graphics.h"
#include "engine/HeadlessDevices.h"
#include "support/TempContent.h"
#include "world/Planet.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

namespace {

// Sheets of the real sizes in a scratch content/ folder, so the figure does not
// depend on which artwork is checked out.
std::uint32_t sheet_pixel(int x, int y) {
    return ((x * 7 + y * 13) % 3 == 0) ? 0u : (0x30000000u * (x / 16 % 5)) | 0x8040C0FFu;
}

void BM_WorldPlanetDraw(benchmark::State& state) {
    HeadlessDevices::choose_drivers();
    SDL_InitSubSystem(SDL_INIT_VIDEO);
    {
        TempContent content;
        content.write_png("terrain.png", 256, 128, sheet_pixel);
        content.write_png("objects.png", 128, 16, sheet_pixel);
        Graphics graphics(HeadlessDevices::graphics("bench"));
        auto planet = std::make_unique<Planet>(1u, Planet::kBuilt);
        // Straddles the ground line, with sky, surface and caves in view.
        int const x = 16384 - 200;
        int const y = 64 * 16;
        planet->draw(graphics, x, y);
        for (auto _ : state) {
            planet->draw(graphics, x, y);
        }
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
BENCHMARK(BM_WorldPlanetDraw)->Unit(benchmark::kMicrosecond);

}  // namespace
