#pragma once

#include <array>
#include <random>

class Hasher;

// What survives from one screen to the next: the game's engine and its progress.
class GameState {
public:
    static const std::array<int, 8> kRequired;

    GameState();
    explicit GameState(unsigned int seed);

    int required_crystals() const;
    // The value the next planet screen draws first, its planet's (or its
    // scan's): the engine's next draw, read here without advancing it.
    unsigned int next_planet_value() const;
    // The counters and the whole state of the engine.
    void digest(Hasher& hasher) const;

    std::mt19937 rng;
    int planets_cleared = 0;
    int crystals = 0;
    // The crystals the planet last left asked for (its quota); none at first.
    // The ship's scan keeps the next planet's quota at least this high when
    // it can.
    int quota = 0;
};
