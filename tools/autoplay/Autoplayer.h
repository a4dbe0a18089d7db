#pragma once

#include "PlanetPilot.h"
#include "engine/FrameSource.h"
#include "screens/GameState.h"

#include <memory>
#include <random>
#include <string>
#include <vector>

class Game;
class PlanetScreen;

// Plays one whole game through the real loop: leaves the title, reads the
// ship's messages, and hands every planet to a pilot, until the planets asked
// for are finished or a planet cannot be.
class Autoplayer : public FrameSource {
public:
    struct Visit {
        int number = 0;
        // The seed the planet was generated from, as planet-map takes it.
        unsigned int seed = 0;
        std::string name;
        int quota = 0;
        int required = 0;
        int reachable = 0;
        // Crystals on the route the bot follows, and moves of it that missed.
        int route = 0;
        int missed = 0;
        int collected = 0;
        unsigned int time = 0;
        bool finished = false;
        std::string trouble;
    };

    // Gives up on a planet after this much game time (three hours): a
    // route that visits every reachable crystal can be long.
    static constexpr unsigned int kPatience = 3 * 60 * 60 * 1000;

    // How long each frame is: `frame_ms`, or 16 or 17 ms at random when
    // `jitter`, from a generator of the bot's own seeded with `seed`.
    struct Pace {
        unsigned int frame_ms = 16;
        bool jitter = false;
        unsigned int seed = 0;
    };

    // With `whole_route` the pilot collects every crystal on its route, not
    // just the quota; with `explain_misses` it tells each missed move in full.
    Autoplayer(Game& game, int planets, Pace pace, bool whole_route, bool explain_misses);
    ~Autoplayer() override;

    bool next_frame(Input& input, unsigned int& elapsed) override;

    std::vector<Visit> const& visits() const;

private:
    bool on_planet(PlanetScreen const& screen, Input& input, unsigned int elapsed);

    Game& game;
    int planets;
    std::vector<Visit> done;
    std::unique_ptr<PlanetPilot> pilot;
    Visit visit;
    // The game state the ship hands to the next planet.
    GameState handed;
    bool leaving = false;
    unsigned int frames = 0;
    Pace pace;
    bool whole_route;
    bool explain_misses;
    std::mt19937 jitter;
};
