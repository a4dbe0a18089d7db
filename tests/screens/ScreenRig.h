#pragma once

#include "engine/Graphics.h"
#include "engine/HeadlessDevices.h"
#include "input_audio/Audio.h"
#include "input_audio/Input.h"
#include "screens/GameState.h"
#include "screens/PlanetScreen.h"
#include "world/Item.h"

#include <SDL.h>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

// SDL's headless video and audio with the game's devices on top: a 512 x 448
// software-rendered picture that can be read back, and an audio device that
// counts what the game asked to hear.
class ScreenRig {
public:
    ScreenRig() {
        HeadlessDevices::choose_drivers();
        SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_AUDIO | SDL_INIT_EVENTS);
        graphics = std::make_unique<Graphics>(HeadlessDevices::graphics("Quelvane test"));
        audio = std::make_unique<Audio>(Audio::Config{});
    }
    ~ScreenRig() {
        audio.reset();
        graphics.reset();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_AUDIO | SDL_INIT_EVENTS);
    }
    ScreenRig(ScreenRig const&) = delete;
    ScreenRig& operator=(ScreenRig const&) = delete;

    // Starts a new frame of input: last frame's edges are gone, held buttons stay.
    Input const& frame(std::initializer_list<Input::Button> presses = {},
                       std::initializer_list<Input::Button> releases = {}) {
        input.process();
        for (Input::Button button : presses) input.press(button);
        for (Input::Button button : releases) input.release(button);
        return input;
    }

    // The picture as 0xRRGGBBAA, row by row.
    std::vector<std::uint32_t> pixels() const {
        std::vector<std::uint32_t> out(Graphics::kViewWidth * Graphics::kViewHeight);
        SDL_RenderReadPixels(graphics->renderer(), nullptr, SDL_PIXELFORMAT_RGBA8888, out.data(),
                             Graphics::kViewWidth * 4);
        return out;
    }

    static std::uint32_t at(std::vector<std::uint32_t> const& picture, int x, int y) {
        return picture[static_cast<std::size_t>(y) * Graphics::kViewWidth + x];
    }

    std::unique_ptr<Graphics> graphics;
    std::unique_ptr<Audio> audio;
    Input input;
};

// Building a planet takes a while, so tests copy one visit built once.
inline PlanetScreen const& planet_prototype() {
    static const std::unique_ptr<PlanetScreen> prototype =
        std::make_unique<PlanetScreen>(GameState(20240611u));
    return *prototype;
}

inline std::unique_ptr<PlanetScreen> copy_of_prototype() {
    return std::make_unique<PlanetScreen>(planet_prototype());
}

// Puts the player's feet on the first crystal left on the planet; false when none is left.
inline bool stand_on_crystal(PlanetScreen& screen) {
    for (Item const& item : screen.get_planet().items) {
        if (item.type != Item::Type::Crystal) continue;
        Player& player = screen.get_player();
        player.set_position(item.x, item.y);
        player.vx = 0;
        player.vy = 0;
        screen.get_camera().snap(player, screen.get_planet());
        return true;
    }
    return false;
}

// Collects `count` crystals, one frame each.
inline void collect_crystals(PlanetScreen& screen, ScreenRig& rig, int count) {
    for (int i = 0; i < count; ++i) {
        if (!stand_on_crystal(screen)) return;
        screen.update(rig.frame(), *rig.audio, 16);
    }
}
