#pragma once

#include "engine/Backdrop.h"
#include "engine/Screen.h"
#include "engine/Text.h"
#include "routes/PlanetScan.h"
#include "screens/GameState.h"

#include <memory>
#include <optional>
#include <string>

// The title picture with a blinking prompt; starts a new game.
class TitleScreen : public Screen {
public:
    static constexpr unsigned int kBlinkPeriod = 1000;
    static constexpr unsigned int kBlinkOn = 500;

    // A new game is seeded with `seed` when one is given, else from the system's random source.
    explicit TitleScreen(std::optional<unsigned int> seed = std::nullopt);

    bool update(Input const& input, Audio& audio, unsigned int elapsed) override;
    void draw(Graphics& graphics) const override;
    // A fresh game aboard the ship, or straight on a planet when Select was held.
    Screen* next_screen() const override;
    std::string get_music_track() const override;
    void digest(Hasher& hasher) const override;
    // Not while the scan for a game that starts on a planet goes on.
    bool ready() const override;

    unsigned int get_blink_timer() const;
    bool skips_ship() const;

private:
    Backdrop backdrop;
    Text text;
    // The key that shows the controls, as bound: a newcomer's way in.
    std::string help_key = "F1";
    std::optional<unsigned int> seed;
    bool skip_ship = false;
    unsigned int blink_timer = 0;
    // The new game, seeded when the screen is left.
    std::optional<GameState> game;
    std::unique_ptr<PlanetScan> scan;
};
