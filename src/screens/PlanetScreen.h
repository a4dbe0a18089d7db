#pragma once

#include "actors/Camera.h"
#include "actors/Enemy.h"
#include "actors/Player.h"
#include "engine/Screen.h"
#include "engine/SpriteMap.h"
#include "engine/Text.h"
#include "routes/BackgroundRoute.h"
#include "routes/PlanetScan.h"
#include "routes/SimulatedRoute.h"
#include "screens/GameState.h"
#include "world/Planet.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

// One visit to a generated planet: exploring with the jetpack, collecting
// crystals, and the call-ship menu that teleports the player back.
// Holds the whole tile grid, so it always lives on the heap.
class PlanetScreen : public Screen {
public:
    enum State : int { Exploring = 0, MenuOpen = 1, Teleporting = 2 };

    static constexpr int kEnemyAttempts = 2000;
    static constexpr int kStarCount = 2000;
    static constexpr int kPower = 10;
    static constexpr int kTeleportTime = 9000;
    static constexpr int kHintTime = 5000;
    // A wait shorter than this (6 frames at 60 Hz) goes unnoticed, so it says nothing.
    static constexpr unsigned int kNoticeWait = 100;  // ms

    struct Star {
        int x;
        int y;
        unsigned int color;

        void draw(Graphics& graphics, int x_offset, int y_offset) const;
    };

    // Builds the planet of the value it draws (candidate 0) itself.
    explicit PlanetScreen(GameState initial);
    // Lands on the planet the ship's scan chose for the value this screen
    // draws, built and routed already; so nothing is built twice.
    PlanetScreen(GameState initial, PlanetScan::Choice chosen);
    ~PlanetScreen() override;

    // Not while the menu waits on "Return to ship" for an answer that is
    // still being worked out (the quota, or whether anything is in reach),
    // nor while teleporting with the quota unknown.
    bool ready() const override;
    void draw_waiting(Graphics& graphics, unsigned int waited) const override;

    bool update(Input const& input, Audio& audio, unsigned int elapsed) override;
    void draw(Graphics& graphics) const override;
    Screen* next_screen() const override;
    std::string get_music_track() const override;
    void digest(Hasher& hasher) const override;

    void show_hint(std::string const& message);
    // Starts working out the route from where the player stands (or lands),
    // on the planet as it is now, beside the frames. The planet's quota, the
    // crystals asked for but no more than that route collects, is read from
    // it only when first needed.
    void plan_route();
    // The crystals the route model still finds from where the player stands,
    // or lands if in the air, with the power left. None means the player is
    // stranded, and the ship comes whatever the quota.
    int reachable_from_here() const;
    // The same rule for any standing place and power left on a planet.
    static int reachable_from(Planet const& planet, SimulatedRoute::Place place, int power);
    // Whether reachable_from_here() is none, worked out only as far as the
    // first crystal within reach, on the moves charted beside the frames
    // so far. Waits for the answer.
    bool stranded();
    // Starts that look beside the frames, unless its answer for where the
    // player stands, the power left and the crystals still lying about is
    // known or being worked out.
    void ask_stranded();
    void spawn_enemy();

    // Read and write access for tools and tests that stage a visit.
    Planet& get_planet();
    Planet const& get_planet() const;
    Player& get_player();
    Player const& get_player() const;
    Camera& get_camera();
    GameState const& get_game_state() const;
    std::vector<Enemy> const& get_enemies() const;
    std::vector<Star> const& get_stars() const;
    int get_state() const;
    std::string const& get_hint() const;
    int get_hint_timer() const;
    int get_collected() const;
    int get_power() const;
    void set_power(int charges);
    int get_menu_choice() const;
    int get_menu_timer() const;
    int get_teleport_timer() const;
    // The route and the quota; both wait for the route if it is still being
    // worked out. The route goes no farther than it needs to collect the
    // crystals asked for.
    SimulatedRoute const& get_route() const;
    int get_quota() const;
    // Whether the route is worked out, so that reading it would not wait.
    bool route_ready() const;
    // Whether the moves beside the frames are charted too.
    bool moves_charted() const;

    // Which of the scan's candidates this planet is; 0 when none was scanned.
    int get_candidate() const;

private:
    PlanetScreen(GameState initial, std::optional<PlanetScan::Choice> chosen);
    // Draws the planet's value, as every visit does, and takes the scan's
    // planet when it was chosen for that value.
    static Planet arrive(GameState& state, std::optional<PlanetScan::Choice>& chosen);
    // Begins the scan for the planet after this one once the chart is done,
    // and keeps it aside while a look someone waits for runs.
    void look_ahead();
    // Whether the next Start press on "Return to ship" would wait.
    bool answer_pending() const;
    // Where the player stands, or lands if in the air.
    SimulatedRoute::Place here() const;
    void explore(Input const& input, Audio& audio, unsigned int t);
    void use_menu(Input const& input, Audio& audio, unsigned int t);
    bool teleport(Audio& audio, unsigned int t);

    GameState game_state;
    Text text;
    SpriteMap ui;
    SpriteMap alerts;
    Planet planet;
    Camera camera;
    Player player;
    int state = Exploring;
    std::vector<Enemy> enemies;
    std::vector<Star> stars;
    std::string hint;
    int collected = 0;
    int power = kPower;
    int menu_choice = 0;
    int menu_timer = 0;
    int hint_timer = 0;
    int teleport_timer = 0;
    int candidate = 0;
    std::optional<BackgroundRoute> route;
    // The look last asked for: where from, with what power and how many
    // items left lying (only taking an item changes them).
    struct Look {
        SimulatedRoute::Place place;
        int power = -1;
        std::size_t items = 0;
        bool operator==(Look const& other) const;
    };
    std::optional<Look> asked;
    // The scan for the planet after this one, handed on to the ship. A copy
    // of the visit begins its own.
    struct Ahead {
        Ahead() = default;
        Ahead(Ahead const&) {}
        Ahead& operator=(Ahead const&) = delete;
        std::unique_ptr<PlanetScan> scan;
    };
    mutable Ahead ahead;
};
