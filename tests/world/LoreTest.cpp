/*
 * Checks the lore a seed produces: exact values for one seed, then ranges and repeatability over
 * 300 more.
 */
#include "world/Planet.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>

TEST(PlanetLore, SeedOneIsBouled) {
    auto planet = std::make_unique<Planet>(1u);
    planet->generate_lore();
    EXPECT_NEAR(planet->radius, 6357.956, 0.001);
    EXPECT_NEAR(planet->gravity(), 0.0011326, 0.0000001);
    EXPECT_NEAR(planet->mass, 1.8599e24, 0.0001e24);
    EXPECT_EQ(planet->name, "Bouled");

    std::mt19937 reference(1);
    // Lore takes exactly five engine outputs; terrain is drawn from the same engine afterwards, so
    // a sixth would change the terrain.
    reference.discard(5);
    EXPECT_TRUE(planet->rng == reference);
}

TEST(PlanetLore, StaysInRangeAndFollowsTheSeed) {
    for (unsigned int seed = 0; seed < 300; ++seed) {
        auto planet = std::make_unique<Planet>(seed * 7919u + 3u);
        planet->generate_lore();
        EXPECT_GE(planet->radius, 1737.4);
        EXPECT_LT(planet->radius, 6371.0);
        // The tiny relative margins allow for floating-point rounding at both ends of the range.
        EXPECT_GE(planet->gravity(), 0.0002 * (1 - 1e-12));
        EXPECT_LT(planet->gravity(), 0.0012 * (1 + 1e-12));
        EXPECT_FALSE(planet->name.empty());

        auto again = std::make_unique<Planet>(seed * 7919u + 3u);
        again->generate_lore();
        EXPECT_EQ(again->radius, planet->radius);
        EXPECT_EQ(again->mass, planet->mass);
        EXPECT_EQ(again->name, planet->name);
    }
}
