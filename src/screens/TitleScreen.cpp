/*
 * Shows the title until Start or A is pressed, then leads into a new game. With Select held,
 * update() seeds the game and starts its planet scan at once, and ready() waits for that scan;
 * otherwise next_screen() seeds the game and opens the ship.
 */
#include "screens/TitleScreen.h"

#include "engine/Graphics.h"
#include "engine/Hasher.h"
#include "engine/Util.h"
#include "input_audio/ControlsHelp.h"
#include "input_audio/Input.h"
#include "screens/GameState.h"
#include "screens/PlanetScreen.h"
#include "screens/ShipScreen.h"

TitleScreen::TitleScreen(std::optional<unsigned int> seed)
    : backdrop("title.png"), text("text-white.png", 8, 16), seed(seed) {}

bool TitleScreen::update(Input const& input, Audio&, unsigned int elapsed) {
    // Reducing elapsed first keeps the unsigned sum from wrapping: 900 plus 2300 becomes 900 +
    // 300, which leaves 200.
    blink_timer = (blink_timer + elapsed % kBlinkPeriod) % kBlinkPeriod;
    std::vector<SDL_Scancode> const help = input.keys_of(Input::Button::Help);
    // Read on each update so that a rebound key shows; with no key bound the last name stays.
    if (!help.empty()) help_key = ControlsHelp::key_name(help.front());
    if (input.pressed(Input::Button::Start) || input.pressed(Input::Button::A)) {
        skip_ship = input.held(Input::Button::Select);
        if (skip_ship) {
            // Straight to a planet: the game is seeded now, so that its
            // first planet's scan may begin at once.
            game.emplace(seed ? *seed : Util::random_seed());
            scan = std::make_unique<PlanetScan>(game->next_planet_value(),
                                                game->required_crystals(), game->quota);
        }
        return false;
    }
    return true;
}

void TitleScreen::draw(Graphics& graphics) const {
    backdrop.draw(graphics);
    if (blink_timer < kBlinkOn)
        text.draw(graphics, "Press Start", 256, 420, Text::Alignment::Center);
    text.draw(graphics, help_key + ": controls", 504, 420, Text::Alignment::Right);
}

Screen* TitleScreen::next_screen() const {
    // The scan was made from this very game, so its planet fits the value the planet screen draws;
    // a newly seeded game might not.
    if (game && scan) return new PlanetScreen(*game, scan->take());
    GameState const state(seed ? *seed : Util::random_seed());
    if (skip_ship) return new PlanetScreen(state);
    return new ShipScreen(state);
}

bool TitleScreen::ready() const { return !scan || scan->ready(); }

std::string TitleScreen::get_music_track() const { return "captain.ogg"; }

void TitleScreen::digest(Hasher& hasher) const {
    hasher.add(std::string("title"));
    hasher.add(blink_timer);
    hasher.add(skip_ship);
    hasher.add(seed.has_value());
    // An absent seed also adds 0 here; the flag before it tells it from a real seed of 0.
    hasher.add(seed.value_or(0));
}

unsigned int TitleScreen::get_blink_timer() const { return blink_timer; }
bool TitleScreen::skips_ship() const { return skip_ship; }
