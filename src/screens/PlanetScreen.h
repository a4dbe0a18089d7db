#pragma once

#include "actors/Camera.h"
#include "actors/Enemy.h"
#include "actors/Player.h"
#include "engine/Screen.h"
#include "engine/SpriteMap.h"
#include "engine/Text.h"
#include "routes/BackgroundRoute.h"
#include "routes/MoveAtlas.h"
#include "routes/SimulatedRoute.h"
#include "screens/GameState.h"
#include "world/Planet.h"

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

    struct Star {
        int x;
        int y;
        unsigned int color;

        void draw(Graphics& graphics, int x_offset, int y_offset) const;
    };

    explicit PlanetScreen(GameState initial);
    ~PlanetScreen() override;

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
    // once they are.
    bool stranded();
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

private:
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
    std::optional<BackgroundRoute> route;
    // What the looks for a crystal within reach know of the planet's moves.
    MoveAtlas atlas;
};
