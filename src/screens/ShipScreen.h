#pragma once

#include "engine/AppearingText.h"
#include "engine/Backdrop.h"
#include "engine/Screen.h"
#include "engine/SpriteMap.h"
#include "engine/Text.h"
#include "routes/PlanetScan.h"
#include "screens/GameState.h"

#include <cstdint>
#include <memory>
#include <random>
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
    // A wait shorter than this (6 frames at 60 Hz) goes unnoticed, so it says nothing.
    static constexpr unsigned int kNoticeWait = 100;  // ms

    explicit ShipScreen(GameState initial);
    // Goes on with `ahead`, the scan the planet before began for the planet
    // this screen leads to, if it is that one; else scans anew.
    ShipScreen(GameState initial, std::unique_ptr<PlanetScan> ahead);

    // The stars a ship screen makes, as its construction draws them.
    static std::vector<Star> make_stars(std::mt19937& rng);
    // The warp's duration, drawn when the welcome is dismissed on a later visit.
    static int draw_warp_duration(std::mt19937& rng);
    // The value the planet screen after a ship screen built from `state`
    // draws: the engine's next once every draw of the ship's is made.
    static unsigned int planet_value_after(GameState state);
    ~ShipScreen() override;

    bool update(Input const& input, Audio& audio, unsigned int elapsed) override;
    void draw(Graphics& graphics) const override;
    Screen* next_screen() const override;
    std::string get_music_track() const override;
    void digest(Hasher& hasher) const override;
    // Not once the fade has ended while the scan for the next planet goes on.
    bool ready() const override;
    void draw_waiting(Graphics& graphics, unsigned int waited) const override;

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
    // Starts the scan for the next planet, once this screen's draws are made.
    void start_scan();

    GameState game_state;
    Backdrop bridge;
    Text font;
    SpriteMap alert_box;
    State state = State::Warp;
    double warp_factor = 1000;
    int timer = 0;
    int warp_duration = 3000;
    std::vector<Star> stars;
    std::unique_ptr<AppearingText> message;
    bool left = false;
    std::unique_ptr<PlanetScan> scan;
};
