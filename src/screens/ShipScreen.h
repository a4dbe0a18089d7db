/*
 * Holds the state of one stay aboard the ship. The constructor picks the opening state from the
 * game state, update() drives the changes through transition(), and draw() only reads. A single
 * timer and a single message serve all the states in turn.
 */
#pragma once

#include "engine/AppearingText.h"
#include "engine/Backdrop.h"
#include "engine/Screen.h"
#include "engine/SpriteMap.h"
#include "engine/Text.h"
#include "screens/GameState.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Aboard the ship between planets: stars streaming past the bridge window,
// typed-out messages, and the warp to the next planet.
class ShipScreen : public Screen {
public:
    // digest() hashes these numbers, so renumbering a state changes the digest.
    enum class State : std::int32_t {
        Welcome = 0,
        Warp = 1,
        Warning = 2,
        PlanetFound = 3,
        FadeOut = 4
    };

    struct Star {
        double x;
        double y;
        // Pixels per millisecond; set once and kept when the star returns to the centre.
        double vx;
        double vy;
        // Red, green and blue in the upper three bytes; the lowest stays zero for the alpha added
        // when drawing.
        unsigned int color;
    };

    static constexpr int kStarCount = 600;

    explicit ShipScreen(GameState initial);
    ~ShipScreen() override;

    bool update(Input const& input, Audio& audio, unsigned int elapsed) override;
    void draw(Graphics& graphics) const override;
    Screen* next_screen() const override;
    std::string get_music_track() const override;
    void digest(Hasher& hasher) const override;

    void transition(State next);
    void update_stars(unsigned int elapsed);
    void generate_welcome_message();
    void generate_planet_lore();

    // Read access for tools and tests.
    State get_state() const;
    int get_timer() const;
    double get_warp_factor() const;
    int get_warp_duration() const;
    GameState const& get_game_state() const;
    std::vector<Star> const& get_stars() const;
    AppearingText const* get_message() const;

private:
    bool message_shown() const;

    GameState game_state;
    Backdrop bridge;
    Text font;
    SpriteMap alert_box;
    State state = State::Warp;
    double warp_factor = 1000;
    // Milliseconds since the current state began.
    int timer = 0;
    int warp_duration = 3000;
    std::vector<Star> stars;
    std::unique_ptr<AppearingText> message;
};
