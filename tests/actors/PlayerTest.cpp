/*
 * Drives a player through walking, jumping, falling, ducking and landing on small tile pictures
 * and compares the public fields with worked-out positions and speeds. Tests place the feet, give
 * a direction or buttons, run frames of update() and read the result; others call one step such as
 * updatex() or cut_jump() on its own. Positions refer to the feet, so expected values are tile
 * edges plus or minus half a box width or a body height. The last test runs slide() and move()
 * side by side and needs them to agree bit for bit.
 */
#include "actors/Player.h"
#include "actors/PlayerCommands.h"
#include "support/SdlAudio.h"
#include "support/TilePicture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

class PlayerTest : public ::testing::Test {
protected:
    // Runs whole frames but does not wrap the position, so a test that walks near the seam has to
    // do that itself after each frame.
    void run(Player& player, Planet const& planet, int frames, unsigned int elapsed = 16) {
        for (int i = 0; i < frames; ++i) {
            player.update(planet, sound.audio, elapsed);
        }
    }
    unsigned int bonks() const { return sound.audio.times_played("bonk.wav"); }

    SdlAudio sound;
};

TEST_F(PlayerTest, LandsOnTheCellTopAndBonksOnlyWhenFallingFast) {
    TilePicture const world({
        "..P..",
        ".....",
        ".....",
        ".....",
        "#####",
    });
    double const floor_top = 16 * 104;

    Player faller;
    faller.set_position(world.feet_x('P'), world.feet_y('P'));
    // Both the flag and the height are asked for, so a player that counts as grounded before its
    // fall cannot end the loop early.
    for (int i = 0; i < 100 && !(faller.grounded && faller.y == floor_top); ++i) {
        run(faller, *world, 1);
    }
    EXPECT_TRUE(faller.grounded);
    EXPECT_EQ(faller.y, floor_top);
    EXPECT_EQ(faller.vy, 0);
    EXPECT_EQ(bonks(), 1u);

    run(faller, *world, 20);
    EXPECT_EQ(faller.y, floor_top) << "standing still stays put";
    EXPECT_EQ(bonks(), 1u) << "standing is silent";

    Player hopper;
    hopper.set_position(world.feet_x('P'), floor_top - 4);
    run(hopper, *world, 20);
    EXPECT_TRUE(hopper.grounded);
    EXPECT_EQ(hopper.y, floor_top);
    EXPECT_EQ(bonks(), 1u) << "a small hop lands silently";
}

// Gravity is 0, so the speed at contact is exactly the one in the table, and 0.2 itself stays
// silent both ways. The start is 1 pixel from the surface, and even 0.2 covers 3.2 pixels in a
// frame, so contact is certain. A rise this fast makes the body 28 tall, hence the 28 under the
// ceiling.
TEST_F(PlayerTest, BonksAboveTwoTenthsPerMillisecondEitherWay) {
    TilePicture const world(
        {
            "#",
            ".",
            ".",
            "#",
        },
        100, 100, 0.0);
    double const ceiling_bottom = 16 * 101;
    double const floor_top = 16 * 103;
    struct Case {
        double vy;
        bool bonk;
    } const cases[] = {{0.2, false}, {0.2001, true}, {0.5, true}, {-0.2, false}, {-0.2001, true}};
    for (auto const& c : cases) {
        Player player;
        player.vy = c.vy;
        player.set_position(1608, c.vy > 0 ? floor_top - 1 : ceiling_bottom + 28 + 1);
        unsigned int const before = bonks();
        run(player, *world, 1);
        EXPECT_EQ(player.vy, 0) << c.vy;
        EXPECT_EQ(player.y, c.vy > 0 ? floor_top : ceiling_bottom + 28) << c.vy;
        EXPECT_EQ(bonks() - before, c.bonk ? 1u : 0u) << c.vy;
    }
}

// The horizontal box reaches 8 pixels to each side of x, so the walk must end with x exactly 8
// left of the step, with no gap and no overlap.
TEST_F(PlayerTest, AOneTileStepStopsTheWalkFlushAgainstIt) {
    TilePicture const world({
        "P....#",
        "######",
    });
    double const step_left = 16 * 105;
    Player player;
    player.set_position(world.feet_x('P'), world.feet_y('P'));
    for (int i = 0; i < 60; ++i) {
        player.move_right();
        run(player, *world, 1);
    }
    EXPECT_EQ(player.x, step_left - 8);
    EXPECT_EQ(player.vx, 0);
    EXPECT_TRUE(player.grounded);

    int const timer = player.walk_timer;
    int const frame = player.sprite();
    // Another 640 ms of pushing is longer than a full walk cycle of 512 ms, so a timer that kept
    // counting would show in the comparison below.
    for (int i = 0; i < 40; ++i) {
        player.move_right();
        run(player, *world, 1);
    }
    EXPECT_EQ(player.x, step_left - 8);
    EXPECT_EQ(player.walk_timer, timer) << "the walk stops counting against a wall";
    EXPECT_EQ(player.sprite(), frame);
}

// Standing, the horizontal box runs from 24 to 4 pixels above the feet. Feet at 1620 put its
// bottom on 1616, the block's first row, and stop the player, while 1619 clears it. Feet at 1656
// put its top on 1632, just below the block, while 1655 hits it.
TEST_F(PlayerTest, HorizontalBoxSparesTheFeetAndTheHead) {
    // A single block at column 103, spanning y 1616 to 1632; no gravity, so
    // the player glides at the height given.
    TilePicture const world({"P..B"}, 100, 101, 0.0);
    double const block_left = 16 * 103;
    struct Case {
        double feet;
        bool blocked;
        char const* what;
    } const cases[] = {
        {1616 + 4, true, "the block's top 4 pixels above the feet"},
        {1616 + 3, false, "the block's top 3 pixels above the feet"},
        {1632 + 24, false, "the block's underside 24 pixels above the feet"},
        {1632 + 23, true, "the block's underside 23 pixels above the feet"},
    };
    for (auto const& c : cases) {
        Player player;
        player.set_position(world.feet_x('P'), c.feet);
        player.grounded = false;
        player.vx = 0.14;
        player.move_right();
        // At 0.14 these frames cover 89.6 pixels, and the spot where the body has cleared the
        // block is 64 from the start, so an unblocked glide is sure to get past.
        run(player, *world, 40);
        if (c.blocked) {
            EXPECT_EQ(player.x, block_left - 8) << c.what;
        } else {
            EXPECT_GT(player.x, block_left + 16 + 8) << c.what;
        }
        EXPECT_EQ(player.y, c.feet) << c.what;
    }
}

// Holding Down ducks: the box loses its top 4 pixels, so a ducking glide
// passes under a ledge 22 pixels above the feet that stops a standing one,
// and on the ground the walk runs down under friction until Down is let go.
TEST_F(PlayerTest, HoldingDownDucksUnderALedgeAndStopsTheWalk) {
    // With the feet at 1654, a standing horizontal box has its top at 1630, inside the block that
    // ends at 1632. Ducking lowers that top to 1634, which fits underneath.
    TilePicture const ledge({"P..B"}, 100, 101, 0.0);
    double const block_left = 16 * 103;
    for (bool const down : {false, true}) {
        Player player;
        player.set_position(ledge.feet_x('P'), 1632 + 22);
        player.grounded = false;
        player.vx = 0.14;
        PlayerCommands::Buttons buttons;
        buttons.right = true;
        buttons.down = down;
        for (int i = 0; i < 40; ++i) {
            PlayerCommands::apply(player, *ledge, buttons, false);
            EXPECT_EQ(player.height(), down ? 28 : 32) << down;
            run(player, *ledge, 1);
        }
        if (down) {
            EXPECT_GT(player.x, block_left + 16 + 8) << "ducking passes under";
        } else {
            EXPECT_EQ(player.x, block_left - 8) << "standing is stopped";
        }
    }

    TilePicture const floor({"P........................", "#########################"});
    Player walker;
    walker.set_position(floor.feet_x('P'), floor.feet_y('P'));
    PlayerCommands::Buttons buttons;
    buttons.right = true;
    for (int i = 0; i < 20; ++i) {
        PlayerCommands::apply(walker, *floor, buttons, false);
        run(walker, *floor, 1);
    }
    ASSERT_TRUE(walker.grounded);
    double const walking = walker.vx;
    ASSERT_GT(walking, 0);
    buttons.down = true;
    // Friction takes 0.0005 per ms, so even the top speed of 0.14 is gone after 280 ms, or 18
    // frames. The speed reaches 0 only if Down wins over Right, which is still held.
    for (int i = 0; i < 60; ++i) {
        PlayerCommands::apply(walker, *floor, buttons, false);
        run(walker, *floor, 1);
    }
    EXPECT_EQ(walker.vx, 0) << "holding Down with Right stops the walk";
    EXPECT_EQ(walker.sprite(), 4) << "the ducking frame";
    EXPECT_EQ(walker.hitbox().top, walker.y - 28);
    buttons.down = false;
    PlayerCommands::apply(walker, *floor, buttons, false);
    run(walker, *floor, 1);
    EXPECT_GT(walker.vx, 0) << "letting Down go walks again";
    EXPECT_EQ(walker.hitbox().top, walker.y - 32);
}

// A rise faster than 0.05 shrinks the body to 28, so the feet stop 28 below the rock and not 32.
// From floor to ceiling there are 48 pixels, which leaves 20 to rise before the hit. The hit
// clears vy but must not count as ground.
TEST_F(PlayerTest, HittingACeilingWhileRisingStopsWithTheFeet28Below) {
    TilePicture const world({
        "#####",
        ".....",
        ".....",
        "..P..",
        "#####",
    });
    double const ceiling_bottom = 16 * 101;
    Player player;
    player.set_position(world.feet_x('P'), world.feet_y('P'));
    run(player, *world, 1);
    ASSERT_TRUE(player.grounded);
    player.jump();
    for (int i = 0; i < 30 && player.vy < 0; ++i) {
        run(player, *world, 1);
    }
    EXPECT_EQ(player.y, ceiling_bottom + 28);
    EXPECT_EQ(player.vy, 0);
    EXPECT_FALSE(player.grounded);
}

// The same floor is laid once across the seam at x 16384 and once far from it, and both players
// get the same moves, so the distance the reference walks gives the expected end. P starts at
// 16328; 48 pixels further on, the box's right side, 8 from x, reaches the seam.
TEST_F(PlayerTest, WalksAcrossTheWrapSeamAsOnAnyFloor) {
    std::vector<std::string> const floor = {
        "..P.....Q...",
        "############",
    };
    TilePicture const seam(floor, 1018);
    TilePicture const plain(floor, 500);

    for (int direction : {1, -1}) {
        char const start = direction > 0 ? 'P' : 'Q';
        Player across;
        across.set_position(seam.feet_x(start), seam.feet_y(start));
        across.normalize_position(*seam);
        Player reference;
        reference.set_position(plain.feet_x(start), plain.feet_y(start));
        double const from = reference.x;
        for (int i = 0; i < 35; ++i) {
            for (Player* p : {&across, &reference}) {
                direction > 0 ? p->move_right() : p->move_left();
            }
            run(across, *seam, 1);
            across.normalize_position(*seam);
            run(reference, *plain, 1);
        }
        double const travelled = reference.x - from;
        ASSERT_GT(std::fabs(travelled), 48) << "the walk must reach the seam";
        // Adding a full turn before fmod keeps a leftward result from going negative, as fmod
        // takes the sign of its first argument.
        double const expected = std::fmod(seam.feet_x(start) + travelled + 16384, 16384);
        EXPECT_NEAR(across.x, expected, 1e-9) << direction;
        EXPECT_GE(across.x, 0);
        EXPECT_LT(across.x, 16384);
        EXPECT_EQ(across.y, reference.y);
        EXPECT_TRUE(across.grounded);
    }
}

struct SpeedCase {
    double vx;
    int direction;
    bool ducking;
    bool grounded;
    unsigned int elapsed;
    double expected;
    char const* what;
};

// On the ground a push gives 0.001 per ms and friction takes 0.0005, so 0.1 becomes 0.1 + 0.0005 *
// 16 = 0.108, or 0.1 - 0.0015 * 16 = 0.076 when pushing back. From rest there is no friction to
// take off, hence 0.016. In the air only a push of 0.0002 acts. Friction ends at 0 and never
// reverses the motion: 250 ms would take 0.125 off 0.1.
TEST_F(PlayerTest, FrictionAndAccelerationWorkedExamples) {
    TilePicture const world({"."});
    SpeedCase const cases[] = {
        {0.0, 1, false, true, 16, 0.016, "starting from rest"},
        {0.1, 1, false, true, 16, 0.108, "pushing on: 0.0005 per ms2 net"},
        {0.14, 1, false, true, 16, 0.14, "at top speed"},
        {0.1, -1, false, true, 16, 0.076, "pushing against the motion brakes at 0.0015"},
        {-0.1, 1, false, true, 16, -0.076, "the same, leftwards"},
        {0.1, 0, false, true, 16, 0.092, "letting go"},
        {0.1, 1, true, true, 16, 0.092, "crouching only slides"},
        {0.1, 1, true, true, 250, 0.0, "crouching slides to a stop"},
        {0.1, 0, false, false, 16, 0.1, "no friction in the air"},
        {0.1, -1, false, false, 16, 0.0968, "steering in the air"},
        {0.13, 1, false, false, 16, 0.1332, "air push"},
        {0.14, 1, false, false, 16, 0.14, "air push at top speed"},
    };
    for (auto const& c : cases) {
        Player player;
        player.set_position(8000, 2000);
        player.vx = c.vx;
        player.direction = c.direction;
        player.ducking = c.ducking;
        player.grounded = c.grounded;
        player.updatex(*world, c.elapsed);
        EXPECT_NEAR(player.vx, c.expected, 1e-12) << c.what;
        // The distance comes from the new speed, so updatex() has to settle the speed before it
        // moves the player.
        EXPECT_NEAR(player.x, 8000 + c.expected * c.elapsed, 1e-9) << c.what;
    }
}

// Although the player ends this frame grounded, its sideways step must still treat it as airborne.
// Friction therefore first shows a frame later, as 0.1 - 0.0005 * 16 = 0.092.
TEST_F(PlayerTest, TheLandingFrameStillMovesSidewaysAsInTheAir) {
    TilePicture const world({
        "P",
        "#",
    });
    Player player;
    player.set_position(world.feet_x('P'), world.feet_y('P') - 1);
    player.grounded = false;
    player.vx = 0.1;
    player.vy = 0.3;
    run(player, *world, 1);
    EXPECT_TRUE(player.grounded);
    EXPECT_EQ(player.vx, 0.1) << "no ground friction before the feet touch";
    run(player, *world, 1);
    EXPECT_NEAR(player.vx, 0.092, 1e-12);
}

// move_left() sets direction at once but facing only while grounded. Landing does not turn the
// player by itself; that takes another move_left() after touching down. A facing of 1 is right and
// 0 is left.
TEST_F(PlayerTest, FacingTurnsOnlyOnTheGround) {
    TilePicture const world({
        "..........",
        "..........",
        "..........",
        "..........",
        "....P.....",
        "##########",
    });
    Player player;
    player.set_position(world.feet_x('P'), world.feet_y('P'));
    run(player, *world, 1);
    ASSERT_TRUE(player.grounded);
    ASSERT_EQ(player.facing, 1);

    player.jump();
    run(player, *world, 1);
    ASSERT_FALSE(player.grounded);
    bool landed = false;
    for (int i = 0; i < 100 && !landed; ++i) {
        player.move_left();
        EXPECT_EQ(player.direction, -1);
        EXPECT_EQ(player.facing, 1) << "in the air the body keeps its take-off facing";
        run(player, *world, 1);
        landed = player.grounded;
    }
    ASSERT_TRUE(landed);
    player.move_left();
    EXPECT_EQ(player.facing, 0);
}

// The feel of a jump on a planet of radius 2 pulling at 0.001 px/ms^2: the
// apex at each frame length follows from the jump speed, the gravity formula
// and the frame's order of speed and position.
TEST_F(PlayerTest, JumpApexFollowsTheGravityFormulaAndTheFrameLength) {
    TilePicture const world({"P..", "###"});
    // Written out rather than taken from the planet, so that a change to the
    // gravitational constant of the player's formula shows here.
    world.planet->radius = 2;
    world.planet->mass = 1.6250253910217347e17;
    // Each frame changes the speed first and then moves by it. From a jump speed of 0.35 at 16 ms,
    // the rising speeds are 0.334, 0.318 and so on; the 21 of them add up to 3.654, and times 16
    // that is 58.464. Longer frames lose more speed before they move, so the apex gets lower.
    struct Case {
        unsigned int elapsed;
        double apex;
        int frames;
    } const cases[] = {{16, 58.464, 43}, {33, 55.605, 21}, {64, 50.56, 10}};
    for (auto const& c : cases) {
        Player player;
        player.set_position(world.feet_x('P'), world.feet_y('P'));
        player.jump();
        double top = player.y;
        int frames = 0;
        // Runs a frame before looking at grounded, so the state at take-off cannot end the flight
        // at once, and the landing frame is counted too.
        do {
            run(player, *world, 1, c.elapsed);
            top = std::min(top, player.y);
            ++frames;
        } while (!player.grounded && frames < 1000);
        EXPECT_NEAR(world.feet_y('P') - top, c.apex, 1e-9) << c.elapsed;
        EXPECT_EQ(frames, c.frames) << c.elapsed;
    }
}

// Gravity of 0.0012 over 100 frames of 16 ms would give 1.92, so the cap of 0.5 has to act. The
// start at -4000 leaves far more empty height than the 808 pixels that 101 frames at the cap can
// use up.
TEST_F(PlayerTest, FallingTopsOutAtHalfAPixelPerMillisecond) {
    TilePicture const world({"P", "."}, 100, 100, 0.0012);
    Player player;
    player.set_position(world.feet_x('P'), -4000);
    run(player, *world, 100);
    EXPECT_EQ(player.vy, 0.5);
    double const before = player.y;
    run(player, *world, 1);
    EXPECT_EQ(player.y - before, 8);
}

// Floors are found with the narrow vertical box, 4 pixels either side of x:
// a player falling beside a one-tile pillar lands on it only when that box
// overlaps it.
TEST_F(PlayerTest, FallsPastAPillarThatOnlyTheWideBoxesOverlap) {
    // The pillar covers x 1616 to 1632. At 1612 the box's right side is exactly 1616 and counts as
    // on it; at 1636 its left side is 1632, already past. At 1611.5 a box 8 pixels to either side
    // would reach 1619.5 and wrongly catch the pillar.
    TilePicture const world({"P...", ".#..", "####"}, 100, 100);
    double const pillar_left = 16 * 101;
    double const pillar_top = 16 * 101;
    struct Case {
        double x;
        bool on_pillar;
    } const cases[] = {{pillar_left - 4.5, false},
                       {pillar_left - 4, true},
                       {pillar_left - 7, false},
                       {pillar_left + 16 + 4, false},
                       {pillar_left + 16 + 3.5, true}};
    for (auto const& c : cases) {
        Player player;
        player.set_position(c.x, world.feet_y('P') - 8);
        player.grounded = false;
        run(player, *world, 60);
        EXPECT_TRUE(player.grounded) << c.x;
        EXPECT_EQ(player.y, c.on_pillar ? pillar_top : pillar_top + 16) << c.x;
    }
}

// A rise faster than 0.15 is cut to 0.15, and everything else is left alone, so a late call can
// neither add upward speed nor slow a fall.
TEST_F(PlayerTest, CutJumpCapsOnlyAFastRise) {
    struct Case {
        double vy, expected;
    } const cases[] = {{-0.35, -0.15}, {-0.15, -0.15}, {-0.1, -0.1}, {0.2, 0.2}};
    for (auto const& c : cases) {
        Player player;
        player.vy = c.vy;
        player.cut_jump();
        EXPECT_EQ(player.vy, c.expected) << c.vy;
    }
}

// Ducking, or rising faster than 0.05, gives frame 4 and height 28; exactly -0.05 does not yet.
// Otherwise the air gives frame 3, standing frame 0 and walking (walk_timer / 128) % 4, so 383 is
// frame 2 and 512 starts again at 0. At either height the horizontal box ends 4 above the feet,
// and only its top follows the body.
TEST(PlayerPose, FramesAndBoxesFollowTheMotion) {
    struct Case {
        bool ducking;
        double vy;
        bool grounded;
        int direction;
        int walk_timer;
        int frame;
        int height;
    } const cases[] = {
        {true, 0.0, true, 0, 0, 4, 28},     {false, -0.06, false, 0, 0, 4, 28},
        {false, -0.05, false, 0, 0, 3, 32}, {false, 0.3, false, 1, 0, 3, 32},
        {false, 0.0, true, 0, 300, 0, 32},  {false, 0.0, true, 1, 127, 0, 32},
        {false, 0.0, true, -1, 128, 1, 32}, {false, 0.0, true, 1, 383, 2, 32},
        {false, 0.0, true, 1, 384, 3, 32},  {false, 0.0, true, 1, 512, 0, 32},
    };
    for (auto const& c : cases) {
        Player player;
        player.set_position(100, 200);
        player.ducking = c.ducking;
        player.vy = c.vy;
        player.grounded = c.grounded;
        player.direction = c.direction;
        player.walk_timer = c.walk_timer;
        EXPECT_EQ(player.sprite(), c.frame) << c.walk_timer << " " << c.vy;
        EXPECT_EQ(player.height(), c.height);
        Rect const v = player.boxv();
        Rect const h = player.boxh();
        EXPECT_EQ(v.top, 200 - c.height);
        EXPECT_EQ(h.top, 200 - c.height + 8);
        EXPECT_EQ(h.bottom, 196);
        EXPECT_EQ(v.left, 96);
        EXPECT_EQ(h.left, 92);
    }
}

std::uint64_t bits(double value) {
    std::uint64_t out = 0;
    std::memcpy(&out, &value, sizeof out);
    return out;
}

// Every field a frame of move() can change, bit for bit (so -0 is not 0).
void expect_same_body(Player const& one, Player const& other, std::string const& what) {
    EXPECT_EQ(bits(one.x), bits(other.x)) << what;
    EXPECT_EQ(bits(one.y), bits(other.y)) << what;
    EXPECT_EQ(bits(one.vx), bits(other.vx)) << what;
    EXPECT_EQ(bits(one.vy), bits(other.vy)) << what;
    EXPECT_EQ(one.grounded, other.grounded) << what;
    EXPECT_EQ(one.walk_timer, other.walk_timer) << what;
    EXPECT_EQ(one.facing, other.facing) << what;
}

// Copies the same seven fields that expect_same_body() compares. If move() comes to change another
// one, it has to be added in both places, or a difference would go unseen.
void copy_body(Player const& from, Player& to) {
    to.x = from.x;
    to.y = from.y;
    to.vx = from.vx;
    to.vy = from.vy;
    to.grounded = from.grounded;
    to.walk_timer = from.walk_timer;
    to.facing = from.facing;
}

// A slide to a stop (no buttons, on the ground) is move() without the
// planet's queries: where it goes it must leave the body exactly as move()
// does, and where a wall, an edge or the seam could answer otherwise it must
// decline and change nothing.
TEST_F(PlayerTest, ASlideIsTheFrameMoveMakesOrNone) {
    // meets_something says that at least one start on this floor must come to a point where
    // slide() declines. A slide from 0.14 runs about 0.14 * 0.14 / 0.001 = 19.6 pixels, so the
    // obstacles have to lie close to the start tile.
    struct Floor {
        std::vector<std::string> rows;
        int column;
        bool meets_something;
    } const floors[] = {
        {{"........", "........", "...P....", "########"}, 100, false},
        {{"........", "....#...", "...P#...", "########"}, 100, true},
        {{"........", "........", "...PB...", "########"}, 100, true},
        {{"..#.....", "........", "...P....", "########"}, 100, false},
        {{"........", "........", "...P....", "####...."}, 100, true},
        {{"........", "........", "...P....", "...#####"}, 100, true},
        {{"........", "........", "...P....", "########"}, 1019, true},
        {{"........", "........", "...P....", "###S####"}, 1022, true},
    };
    double const speeds[] = {0.14, -0.14, 0.07, -0.07, 0.0123, -0.0123, 0.0};
    double const offsets[] = {-7.5, -3.0, 0.0, 3.0, 7.5};
    for (Floor const& floor : floors) {
        TilePicture const world(floor.rows, floor.column);
        double const pull = (*world).gravity();
        int slides = 0;
        int declined = 0;
        for (unsigned int const elapsed : {4u, 7u, 16u, 17u, 33u, 64u}) {
            for (double const speed : speeds) {
                for (double const offset : offsets) {
                    Player sliding;
                    sliding.set_position(world.feet_x('P') + offset, world.feet_y('P'));
                    sliding.normalize_position(*world);
                    sliding.vx = speed;
                    Player moving;
                    copy_body(sliding, moving);
                    std::string const what =
                        floor.rows.back() + " at " + std::to_string(floor.column) + ", " +
                        std::to_string(elapsed) + " ms, vx " + std::to_string(speed) + " from " +
                        std::to_string(offset);
                    // Even at 4 ms a frame, 0.14 takes 280 ms, or 70 frames, to run down, so 80
                    // frames are enough to follow a slide to its end.
                    for (int frame = 0; frame < 80 && !moving.stands_still(); ++frame) {
                        Player before;
                        copy_body(sliding, before);
                        Player::SlideSpan const span = sliding.slide_span(*world);
                        moving.move(*world, elapsed, pull);
                        if (sliding.slide(elapsed, pull, span)) {
                            ++slides;
                        } else {
                            ++declined;
                            expect_same_body(sliding, before, what + ": declined");
                            // Makes the declined frame with move() instead, which keeps both
                            // bodies in step for the frames that follow.
                            sliding.move(*world, elapsed, pull);
                        }
                        PlayerCommands::wrap_seam(sliding);
                        PlayerCommands::wrap_seam(moving);
                        expect_same_body(sliding, moving,
                                         what + ", frame " + std::to_string(frame));
                        // Past an edge the player falls, and a slide applies only on the ground,
                        // so there is nothing left to compare.
                        if (!moving.grounded) break;
                    }
                }
            }
        }
        // Without this count, a slide() that declined every frame would pass all the comparisons
        // above. The check on declined then works both ways: obstacles must cause a refusal, and a
        // clear floor must cause none.
        EXPECT_GT(slides, 100) << floor.rows.back() << " " << floor.column;
        if (floor.meets_something) {
            EXPECT_GT(declined, 0) << floor.rows.back();
        } else {
            EXPECT_EQ(declined, 0) << floor.rows.back();
        }
    }
}

}  // namespace
