/*
 * Pins GameState's crystal requirement, its starting values and the independence of a copied
 * random engine.
 */
#include "screens/GameState.h"

#include <gtest/gtest.h>

#include <random>

TEST(GameState, RequirementGrowsPerPlanetCleared) {
    // From 7 cleared planets on, the values follow 25 + 10 * (n - 7): 100 planets give 25 + 930 =
    // 955.
    int const expected[] = {1, 2, 3, 5, 8, 12, 17, 25, 35, 45, 55, 65, 955};
    int const cleared[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 100};
    GameState state(1);
    for (std::size_t i = 0; i < std::size(cleared); ++i) {
        state.planets_cleared = cleared[i];
        EXPECT_EQ(state.required_crystals(), expected[i]) << "after " << cleared[i] << " planets";
    }
}

TEST(GameState, NewGameStartsFromItsSeed) {
    const GameState state(123456789u);
    EXPECT_EQ(state.planets_cleared, 0);
    EXPECT_EQ(state.crystals, 0);
    EXPECT_EQ(state.rng, std::mt19937(123456789u));
    EXPECT_EQ(GameState().rng, std::mt19937());
}

TEST(GameState, CopyCarriesItsOwnEngine) {
    GameState original(42u);
    // Moves the engine off its seed state, so a copy that started again from the seed would draw
    // different numbers.
    original.rng.discard(1000);
    original.planets_cleared = 3;
    original.crystals = 11;

    GameState copy = original;
    EXPECT_EQ(copy.planets_cleared, 3);
    EXPECT_EQ(copy.crystals, 11);
    auto const first = copy.rng();
    EXPECT_EQ(copy.rng(), [&] {
        std::mt19937 twin = original.rng;
        twin();
        return twin();
    }());
    EXPECT_EQ(original.rng(), first)
        << "drawing from the copy must leave the original where it was";
}
