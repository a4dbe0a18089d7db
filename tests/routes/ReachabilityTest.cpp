#include "routes/Reachability.h"

#include "actors/Player.h"
#include "support/SdlAudio.h"

#include "support/TileRows.h"
#include "world/Planet.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using Move = Reachability::Move;
using Place = Reachability::Place;

// An empty planet of radius 2 pulling at `gravity` px/ms^2, with `rows` laid
// from (column, row).
std::unique_ptr<Planet> world(std::vector<std::string> const& rows, int column, int row,
                              double gravity = 0.001) {
    auto planet = planet_from_rows(rows, column, row);
    planet->radius = 2;
    planet->mass = gravity * 2 * 2 / Planet::kGravitation;
    return planet;
}

// A crystal lying on the floor of (column, row), where the feet of a player
// standing there are.
void put_crystal(Planet& planet, int column, int row) {
    planet.items.emplace_back(Item::Type::Crystal, 16 * column + 8, 16 * row, 0);
}

struct Climb {
    double gravity;
    int tiles;
    int boosts;  // -1: out of reach
};

void PrintTo(Climb const& climb, std::ostream* out) {
    *out << climb.tiles << " tiles at " << climb.gravity;
}

class ClimbTest : public ::testing::TestWithParam<Climb> {};

// A floor with a wall `tiles` high on its right and a crystal on top of the
// wall: the boosts needed follow from the jump speed, the gravity and the
// longest frame.
TEST_P(ClimbTest, BoostsNeededForAWall) {
    Climb const climb = GetParam();
    std::vector<std::string> rows(climb.tiles, std::string(10, '.') + "######");
    rows.push_back(std::string(16, '#'));
    auto planet = world(rows, 500, 100 - climb.tiles, climb.gravity);
    put_crystal(*planet, 512, 100 - climb.tiles);
    Reachability const route(*planet, Place{505, 100});
    if (climb.boosts < 0) {
        EXPECT_EQ(route.count(), 0);
        EXPECT_TRUE(route.steps().empty());
        return;
    }
    ASSERT_EQ(route.count(), 1);
    EXPECT_EQ(route.boosts(), climb.boosts);
    ASSERT_FALSE(route.steps().empty());
    Reachability::Step const& up = route.steps()[4];
    EXPECT_EQ(up.move, climb.boosts == 0 ? Move::Jump : Move::Boost);
    EXPECT_EQ(up.from, (Place{509, 100}));
    EXPECT_EQ(up.to, (Place{510, 100 - climb.tiles}));
}

INSTANTIATE_TEST_SUITE_P(Walls, ClimbTest,
                         ::testing::Values(Climb{0.001, 1, 0}, Climb{0.001, 2, 0},
                                           Climb{0.001, 3, 1}, Climb{0.001, 5, 1},
                                           Climb{0.001, 6, 2}, Climb{0.001, 7, 2},
                                           Climb{0.001, 8, 3}, Climb{0.001, 16, 5},
                                           Climb{0.001, 17, -1}, Climb{0.0012, 1, 0},
                                           Climb{0.0012, 2, 1}, Climb{0.0002, 17, 0}));

// Two pits too deep to climb out of on either side of the landing floor: one
// route ends in one of them, so it counts the better pit only.
TEST(ReachabilityTest, FallsAreOneWay) {
    std::vector<std::string> rows(30, "#......########......#");
    rows[0] = "#....................#";
    rows.push_back(std::string(22, '#'));
    auto planet = world(rows, 500, 100);
    put_crystal(*planet, 502, 130);
    put_crystal(*planet, 516, 130);
    put_crystal(*planet, 518, 130);
    Reachability const route(*planet, Place{510, 101});
    EXPECT_EQ(route.count(), 2);
    EXPECT_EQ(route.crystals(), (std::vector<Place>{{516, 129}, {518, 129}}));
}

// Falling into a pit and boosting back out returns to crystals already taken.
TEST(ReachabilityTest, NeverCountsACrystalTwice) {
    auto planet = world(
        {
            "#.............#",
            "#.............#",
            "#.............#",
            "#.........#...#",
            "#.........#...#",
            "#######...#...#",
            "#######...#...#",
            "#######...#...#",
            "#######...#####",
            "###############",
        },
        500, 95);
    put_crystal(*planet, 502, 100);
    put_crystal(*planet, 504, 100);
    put_crystal(*planet, 508, 104);
    Reachability const route(*planet, Place{501, 100});
    EXPECT_EQ(route.count(), 3);
    std::set<std::pair<int, int>> distinct;
    for (Place const& crystal : route.crystals()) distinct.insert({crystal.column, crystal.row});
    EXPECT_EQ(distinct.size(), 3u);
}

// Whatever the planet, the route is one chain of moves between standing
// places, each of the kind its places allow, within five boosts, and it
// collects what it counts.
TEST(ReachabilityTest, RoutesOnGeneratedPlanetsAreChainsOfSoundMoves) {
    for (unsigned int seed : {1u, 42u, 2024u}) {
        Planet planet(seed);
        planet.generate_lore();
        planet.generate();
        Reachability const route(planet);
        auto const solid = [&](int column, int row) {
            return Planet::solid(planet.get_tile(column, row).value);
        };
        auto const standing = [&](Place p) {
            return solid(p.column, p.row) && !solid(p.column, p.row - 1) &&
                   !solid(p.column, p.row - 2);
        };
        EXPECT_EQ(route.start(), Reachability::landing_place(planet, 8192, -100));
        ASSERT_TRUE(standing(route.start())) << seed;
        Place at = route.start();
        int boosts = 0;
        int collected = 0;
        for (Reachability::Step const& step : route.steps()) {
            ASSERT_EQ(step.from, at) << seed;
            ASSERT_TRUE(standing(step.to)) << seed;
            int const apart =
                ((step.to.column - step.from.column) % 1024 + 1024 + 512) % 1024 - 512;
            int const rise = step.from.row - step.to.row;
            switch (step.move) {
            case Move::Walk:
                EXPECT_TRUE(std::abs(apart) == 1 && rise == 0) << seed;
                break;
            case Move::Fall:
                EXPECT_TRUE(std::abs(apart) == 1 && rise < 0) << seed;
                break;
            case Move::Jump:
            case Move::Boost:
                EXPECT_TRUE(std::abs(apart) == 1 && rise > 0) << seed;
                EXPECT_EQ(step.boosts > 0, step.move == Move::Boost) << seed;
                break;
            case Move::Leap:
                EXPECT_GE(std::abs(apart), 2) << seed;
                break;
            }
            boosts += step.boosts;
            collected += step.crystals;
            at = step.to;
        }
        EXPECT_EQ(boosts, route.boosts());
        EXPECT_LE(boosts, Reachability::kMaxBoosts);
        std::set<std::pair<int, int>> distinct;
        for (Place const& crystal : route.crystals()) {
            distinct.insert({crystal.column, crystal.row});
        }
        EXPECT_EQ(static_cast<int>(distinct.size()), route.count());
        EXPECT_GE(route.count(), collected);
        EXPECT_LE(route.count() - collected, 1) << "only the landing place is free";
    }
}

}  // namespace

// The player of the planet screen, steered by button states, with the
// screen's rules for the jump button: a jump from the ground, a boost in the
// air well above it, a cut when released.
class Pilot {
public:
    Pilot(Planet const& planet, Audio& audio, double x, double y) : planet_(planet), audio_(audio) {
        player.set_position(x, y);
        player.grounded = true;
    }

    void frame(int direction, bool a, unsigned int elapsed) {
        if (a && !a_) {
            if (player.grounded) {
                player.jump();
            } else if (player.ground_height(planet_) >= Player::kJetpackHeight) {
                player.jump();
                ++boosts;
            } else {
                ++refused;
            }
        }
        if (!a && a_) player.cut_jump();
        a_ = a;
        if (direction < 0) {
            player.move_left();
        } else if (direction > 0) {
            player.move_right();
        } else {
            player.stop();
        }
        player.update(planet_, audio_, elapsed);
    }

    Player player;
    int boosts = 0;
    int refused = 0;

private:
    Planet const& planet_;
    Audio& audio_;
    bool a_ = false;
};

// Frame lengths a player may meet, in turn: steady ones and a ragged mix.
std::vector<unsigned int> frames_of(int kind) {
    switch (kind) {
    case 0:
        return {16};
    case 1:
        return {33};
    case 2:
        return {64};
    default:
        return {64, 5, 64, 16, 40, 64, 1, 64, 23};
    }
}

// Every climb the model allows works at every frame length, as the step
// describes it: straight up holding A, a boost at the top of each rise, and
// sideways only once the feet are above the ledge.
TEST(ReachabilityPhysics, EveryClimbTheModelAllowsWorksAtAnyFrameLength) {
    SdlAudio sound;
    for (double gravity : {0.0002, 0.0006, 0.001, 0.0012}) {
        for (int tiles = 1;; ++tiles) {
            std::vector<std::string> rows(tiles, std::string(10, '.') + "######");
            rows.push_back(std::string(16, '#'));
            auto planet = world(rows, 500, 100 - tiles, gravity);
            put_crystal(*planet, 512, 100 - tiles);
            Reachability const route(*planet, Place{505, 100});
            if (route.count() == 0) break;
            int const boosts = route.steps()[4].boosts;
            double const ledge = 16.0 * (100 - tiles);
            for (int kind = 0; kind < 4; ++kind) {
                std::vector<unsigned int> const frames = frames_of(kind);
                Pilot pilot(*planet, sound.audio, 16 * 509 + 8, 1600);
                Player const& p = pilot.player;
                bool a = true;
                for (int i = 0; i < 4000; ++i) {
                    if (pilot.boosts < boosts && !p.grounded && p.x < 16 * 510 - 4) {
                        if (a && p.vy > Player::kJumpCut && p.vy < 0) {
                            a = false;
                        } else if (!a && p.vy >= 0) {
                            a = true;
                        }
                    }
                    // Over the ledge, towards the middle of its column,
                    // braking in time.
                    double const stop = p.vx * std::fabs(p.vx) / (2 * Player::kAirAcceleration);
                    int const direction =
                        p.y < ledge + 4 ? (p.x + stop < 16 * 510 + 8 ? 1 : -1) : 0;
                    pilot.frame(direction, a, frames[i % frames.size()]);
                    if (i > 0 && p.grounded) break;
                }
                // Frames over 32 ms can carry a fast fall past the ledge's top
                // row, as the floor is looked for only where the feet end up;
                // the player then stands in that row and jumps out of it.
                bool const on_ledge = p.y == ledge || (kind >= 2 && p.y == ledge + 16);
                EXPECT_TRUE(p.grounded && on_ledge && p.x > 16 * 510 - 4)
                    << gravity << " g, " << tiles << " tiles, frames " << kind << ": at " << p.x
                    << ", " << p.y;
                EXPECT_LE(pilot.boosts, boosts);
                EXPECT_EQ(pilot.refused, 0);
            }
        }
    }
}

// Every leap the model allows works at every frame length from either end of
// the stretch of edge it starts from: A and the direction pressed together
// from rest and held until the player lands on the far floor.
TEST(ReachabilityPhysics, EveryLeapTheModelAllowsWorksAtAnyFrameLength) {
    SdlAudio sound;
    int leaps = 0;
    for (double gravity : {0.0002, 0.0006, 0.001, 0.0012}) {
        for (int gap = 1; gap <= 12; ++gap) {
            for (int drop : {-2, -1, 0, 1, 3}) {
                int const target = 510 + gap;
                std::vector<std::string> rows(12, std::string(10 + gap + 12, '.'));
                for (int r = 0; r < 12; ++r) {
                    if (r >= 4) rows[r].replace(0, 10, 10, '#');
                    if (r >= 4 + drop) rows[r].replace(10 + gap, 12, 12, '#');
                }
                auto planet = world(rows, 500, 96, gravity);
                put_crystal(*planet, target, 100 + drop);
                Reachability const route(*planet, Place{505, 100});
                if (route.count() == 0) continue;
                ASSERT_EQ(route.steps().back().move, Move::Leap);
                ASSERT_EQ(route.steps().back().from, (Place{509, 100}));
                ++leaps;
                double const floor = 16.0 * (100 + drop);
                for (double start : {16.0 * 510, 16.0 * 510 + 3.9}) {
                    for (int kind = 0; kind < 4; ++kind) {
                        std::vector<unsigned int> const frames = frames_of(kind);
                        Pilot pilot(*planet, sound.audio, start, 1600);
                        Player const& p = pilot.player;
                        for (int i = 0; i < 4000; ++i) {
                            pilot.frame(1, true, frames[i % frames.size()]);
                            if (i > 0 && p.grounded) break;
                        }
                        bool const on_floor = p.y == floor || (kind >= 2 && p.y == floor + 16);
                        EXPECT_TRUE(p.grounded && on_floor && p.x + 4 >= 16 * target &&
                                    p.x - 4 < 16 * (target + 12))
                            << gravity << " g, gap " << gap << ", drop " << drop << ", from "
                            << start << ", frames " << kind << ": at " << p.x << ", " << p.y;
                    }
                }
            }
        }
    }
    EXPECT_GT(leaps, 10);
}
