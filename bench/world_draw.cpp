#include "engine/Graphics.h"
#include "world/Planet.h"

#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

// Sheets of the real sizes in a scratch content/ folder, so the figure does not
// depend on which artwork is checked out.
void write_sheet(std::filesystem::path const& path, int w, int h) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA8888);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(surface->pixels) +
                                                     y * surface->pitch);
        for (int x = 0; x < w; ++x) {
            row[x] = ((x * 7 + y * 13) % 3 == 0) ? 0u : (0x30000000u * (x / 16 % 5)) | 0x8040C0FFu;
        }
    }
    IMG_SavePNG(surface, path.string().c_str());
    SDL_FreeSurface(surface);
}

void BM_WorldPlanetDraw(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_RENDER_DRIVER", "software", 0);
    SDL_InitSubSystem(SDL_INIT_VIDEO);
    const std::filesystem::path previous = std::filesystem::current_path();
    std::string pattern = (std::filesystem::temp_directory_path() / "quelvane-bench-XXXXXX").string();
    const std::filesystem::path root = mkdtemp(pattern.data());
    std::filesystem::create_directories(root / "content");
    std::filesystem::current_path(root);
    write_sheet(root / "content" / "terrain.png", 256, 128);
    write_sheet(root / "content" / "objects.png", 128, 16);
    {
        Graphics::Config config;
        config.fullscreen = false;
        config.accelerated = false;
        config.vsync = false;
        config.title = "bench";
        config.width = 512;
        config.height = 448;
        Graphics graphics(config);
        auto planet = std::make_unique<Planet>(1u);
        planet->generate_lore();
        planet->generate();
        // Straddles the ground line, with sky, surface and caves in view.
        const int x = 16384 - 200;
        const int y = 64 * 16;
        planet->draw(graphics, x, y);
        for (auto _ : state) {
            planet->draw(graphics, x, y);
        }
    }
    std::filesystem::current_path(previous);
    std::filesystem::remove_all(root);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
BENCHMARK(BM_WorldPlanetDraw)->Unit(benchmark::kMicrosecond);

}  // namespace
