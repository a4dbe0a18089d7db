#pragma once

#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

// Switches the working directory to a fresh folder with an empty content/
// directory for as long as it lives, so tests can supply their own assets.
class TempContent {
public:
    TempContent() : previous(std::filesystem::current_path()) {
        std::string pattern = (std::filesystem::temp_directory_path() / "quelvane-XXXXXX").string();
        root = mkdtemp(pattern.data());
        std::filesystem::create_directories(root / "content");
        std::filesystem::current_path(root);
    }
    ~TempContent() {
        std::filesystem::current_path(previous);
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
    TempContent(TempContent const&) = delete;
    TempContent& operator=(TempContent const&) = delete;

    std::filesystem::path path(std::string const& name) const { return root / "content" / name; }

    void write_file(std::string const& name, std::string const& bytes) const {
        std::ofstream out(path(name), std::ios::binary);
        out << bytes;
    }

    // Writes a PNG of w x h pixels whose colour at (x, y) is pixel(x, y) as 0xRRGGBBAA.
    void write_png(std::string const& name, int w, int h,
                   std::function<std::uint32_t(int, int)> const& pixel) const {
        SDL_Surface* surface =
            SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA8888);
        for (int y = 0; y < h; ++y) {
            auto* row = reinterpret_cast<std::uint32_t*>(
                static_cast<std::uint8_t*>(surface->pixels) + y * surface->pitch);
            for (int x = 0; x < w; ++x) row[x] = pixel(x, y);
        }
        IMG_SavePNG(surface, path(name).string().c_str());
        SDL_FreeSurface(surface);
    }

private:
    std::filesystem::path previous;
    std::filesystem::path root;
};
