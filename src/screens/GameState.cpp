#include "screens/GameState.h"

#include "engine/Hasher.h"

#include <sstream>

const std::array<int, 8> GameState::kRequired = {1, 2, 3, 5, 8, 12, 17, 25};

GameState::GameState() = default;

GameState::GameState(unsigned int seed) : rng(seed) {}

int GameState::required_crystals() const {
    if (planets_cleared >= 0 && planets_cleared < static_cast<int>(kRequired.size()))
        return kRequired[planets_cleared];
    // Past the table every planet asks for ten more: 35, 45, 55, ...
    return 10 * planets_cleared - 45;
}

unsigned int GameState::next_planet_value() const {
    std::mt19937 ahead = rng;
    return static_cast<unsigned int>(ahead());
}

void GameState::digest(Hasher& hasher) const {
    hasher.add(planets_cleared);
    hasher.add(crystals);
    hasher.add(quota);
    // The engine's text form holds all of its 624 words and its position.
    std::ostringstream engine;
    engine << rng;
    hasher.add(engine.str());
}
