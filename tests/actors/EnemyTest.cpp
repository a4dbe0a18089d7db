/*
 * Follows a swooping creature frame by frame: it hangs until the target comes into view, dives at
 * random but repeatable speeds, curves back up under constant lift and rests once it meets a
 * ceiling. The fixture's tests drive update() or swoop() with a placed target and a tile picture,
 * then read the public fields. The later tests call move(), collision() and sprite() directly to
 * pin down box edges and frames. Setting state, speed and lift by hand starts a creature in
 * mid-flight without going through sight.
 */
#include "actors/Enemy.h"
#include "actors/Player.h"
#include "support/SdlAudio.h"
#include "support/TilePicture.h"

#include <gtest/gtest.h>

#include <limits>
#include <random>

namespace {

class EnemyTest : public ::testing::Test {
protected:
    // Repeats update() with the same target and time step. Sight, movement and timers all advance
    // in it, so a test that depends on a single frame passes a count of 1 and looks at the fields
    // in between.
    void run(Enemy& enemy, Planet const& planet, Character const& target, int frames,
             unsigned int elapsed = 16) {
        for (int i = 0; i < frames; ++i) {
            enemy.update(sound.audio, planet, target, elapsed);
        }
    }
    unsigned int cries() const { return sound.audio.times_played("bat.wav"); }

    SdlAudio sound;
    Player target;
};

// Two conditions must hold: the target's y is not less than the enemy's, and the straight distance
// between their positions is at most 126. On the diagonal, 89 each way is about 125.9 and is seen,
// while 90 each way is about 127.3 and is not; a square reach would accept both.
TEST_F(EnemyTest, SeesOnlyAtOrBelowItsFeetWithin126Pixels) {
    Enemy enemy(1000, 1000, 1);
    struct Case {
        double x, y;
        bool seen;
        char const* what;
    } const cases[] = {
        {1000, 1126, true, "126 straight below"},
        {1000, 1127, false, "127 straight below"},
        {1000, 999.9, false, "just above the feet"},
        {1000, 990, false, "above, however close"},
        {1126, 1000, true, "level with the feet, 126 aside"},
        {874, 1000, true, "level, on the other side"},
        {1127, 1000, false, "level, 127 aside"},
        {1089, 1089, true, "diagonal, 89 each way"},
        {1090, 1090, false, "diagonal, 90 each way"},
    };
    for (auto const& c : cases) {
        target.set_position(c.x, c.y);
        EXPECT_EQ(enemy.can_see(target), c.seen) << c.what;
    }
}

TEST_F(EnemyTest, APerchedEnemyCriesAndSwoopsWhenItSeesThePlayer) {
    TilePicture const world({"."});
    Enemy enemy(1000, 1000, 7);

    target.set_position(1000, 1127);
    run(enemy, *world, target, 3);
    EXPECT_EQ(enemy.state, Enemy::Perched);
    EXPECT_EQ(cries(), 0u);
    EXPECT_EQ(enemy.x, 1000);
    EXPECT_EQ(enemy.y, 1000);

    target.set_position(1000, 1126);
    run(enemy, *world, target, 1);
    EXPECT_EQ(enemy.state, Enemy::Swooping);
    EXPECT_EQ(cries(), 1u);
    EXPECT_EQ(enemy.timer, 0) << "the swoop starts moving on the next frame";
    EXPECT_GT(enemy.vx, 0) << "straight below flies right";
    EXPECT_GT(enemy.vy, 0);
    EXPECT_EQ(enemy.ay, -0.0001);

    run(enemy, *world, target, 1);
    EXPECT_EQ(cries(), 1u) << "a swooping enemy does not cry again";
    EXPECT_EQ(enemy.timer, 16);
    EXPECT_GT(enemy.y, 1000);
}

// Each enemy owns an engine seeded by its third constructor argument, and a swoop draws from it
// twice: first the factor for vx, then the one for vy. Swapping the draws or sharing one engine
// would break the exact comparisons here.
TEST_F(EnemyTest, SwoopSpeedsComeFromItsOwnEngineInOrder) {
    target.set_position(500, 600);
    TilePicture const world({"."});

    std::mt19937 reference(1234);
    std::uniform_real_distribution<double> factor(0.7, 1.0);
    double const f1 = factor(reference);
    double const f2 = factor(reference);

    Enemy right(400, 500, 1234);
    Enemy twin(400, 500, 1234);
    Enemy left(600, 500, 1234);
    Enemy level(500, 500, 1234);
    Enemy other(400, 500, 1235);
    for (Enemy* e : {&right, &twin, &left, &level, &other}) {
        e->swoop(*world, target);
        EXPECT_EQ(e->state, Enemy::Swooping);
        EXPECT_EQ(e->ay, -0.0001);
    }
    EXPECT_EQ(right.vx, 0.06 * f1);
    EXPECT_EQ(right.vy, 0.12 * f2);
    EXPECT_EQ(twin.vx, right.vx);
    EXPECT_EQ(twin.vy, right.vy);
    EXPECT_EQ(left.vx, -0.06 * f1);
    EXPECT_EQ(left.vy, 0.12 * f2);
    EXPECT_EQ(level.vx, 0.06 * f1) << "equal positions fly right";
    EXPECT_NE(other.vx, right.vx);

    // The reference engine has made the same two draws as this enemy's first swoop, so its third
    // value is the next vx factor; reseeding on each swoop would give f1 again.
    right.swoop(*world, target);
    EXPECT_EQ(right.vx, 0.06 * factor(reference)) << "the next swoop continues the sequence";
}

// Under a lift of -0.0001 a dive goes vy * vy / 0.0002 pixels deep: 72 for the fastest start of
// 0.12 and about 35.3 for the slowest, 0.084. The upper limit of 74 leaves room for 16 ms steps,
// which go slightly deeper because a frame moves at the old speed. The floor lies 122 pixels below
// the start, out of reach.
TEST_F(EnemyTest, SwoopsIntoACeilingThenRestsBeforeWatchingAgain) {
    TilePicture const world({
        "#########################",
        "..E......................",
        ".........................",
        ".........................",
        ".........................",
        ".........................",
        ".........................",
        ".........................",
        ".........................",
        "#########################",
    });
    double const ceiling_bottom = 16 * 101;
    Enemy enemy(world.feet_x('E'), ceiling_bottom + 6, 99);
    target.set_position(enemy.x + 10, enemy.y + 100);

    double lowest = enemy.y;
    // The longest dive and climb takes about 2 * 0.12 / 0.0001 = 2400 ms, or 150 frames, so 400 is
    // only a guard against a swoop that never lands.
    for (int i = 0; i < 400 && enemy.state != Enemy::Resting; ++i) {
        run(enemy, *world, target, 1);
        lowest = std::max(lowest, enemy.y);
    }
    ASSERT_EQ(enemy.state, Enemy::Resting);
    EXPECT_EQ(enemy.y, ceiling_bottom + 6) << "hangs with its top against the ceiling";
    EXPECT_GT(enemy.x, world.feet_x('E') + 16) << "flew towards the player";
    EXPECT_GE(lowest - enemy.y, 35);
    EXPECT_LE(lowest - enemy.y, 74) << "72 pixels at most, give or take the time step";
    EXPECT_EQ(enemy.vx, 0);
    EXPECT_EQ(enemy.vy, 0);
    EXPECT_EQ(enemy.ay, 0);
    EXPECT_EQ(enemy.timer, 0);
    EXPECT_EQ(cries(), 1u);

    double const x = enemy.x;
    target.set_position(x, enemy.y + 20);
    // 31 frames of 16 ms and one of 4 make exactly 500 ms. The rest ends only above that, so one
    // more millisecond perches the enemy, although the target has been in view all along.
    run(enemy, *world, target, 31);
    run(enemy, *world, target, 1, 4);
    EXPECT_EQ(enemy.timer, 500);
    EXPECT_EQ(enemy.state, Enemy::Resting) << "500 ms is not yet enough";
    run(enemy, *world, target, 1, 1);
    EXPECT_EQ(enemy.state, Enemy::Perched);
    EXPECT_EQ(cries(), 1u) << "it watches again only from the next frame";
    EXPECT_EQ(enemy.x, x);

    run(enemy, *world, target, 1);
    EXPECT_EQ(enemy.state, Enemy::Swooping);
    EXPECT_EQ(cries(), 2u);
    EXPECT_EQ(enemy.timer, 501) << "the timer runs on from the rest";
}

TEST_F(EnemyTest, BouncesOffWallsAtThirtyPercentAndOffFloorsAtTen) {
    TilePicture const world({
        "E...#",
        ".....",
        "#####",
    });
    double const wall_left = 16 * 104;
    double const floor_top = 16 * 102;
    target.set_position(0, 0);

    Enemy flyer(world.feet_x('E'), world.feet_y('E') - 2, 1);
    flyer.state = Enemy::Swooping;
    flyer.vx = 0.05;
    for (int i = 0; i < 100 && flyer.vx > 0; ++i) {
        run(flyer, *world, target, 1);
    }
    EXPECT_EQ(flyer.x, wall_left - 4);
    EXPECT_NEAR(flyer.vx, -0.015, 1e-15);
    EXPECT_EQ(flyer.state, Enemy::Swooping);

    Enemy faller(world.feet_x('E'), floor_top - 1, 1);
    faller.state = Enemy::Swooping;
    faller.vy = 0.3;
    faller.ay = -0.0001;
    run(faller, *world, target, 1);
    EXPECT_EQ(faller.y, floor_top);
    EXPECT_NEAR(faller.vy, -0.03, 1e-15);
    EXPECT_EQ(faller.state, Enemy::Swooping) << "a floor does not end a swoop";
    run(faller, *world, target, 1);
    EXPECT_LT(faller.y, floor_top) << "and its lift carries it on";
}

// Both surfaces are half a pixel away and each speed covers 0.8 pixels in the frame, so either
// could be hit. The vertical step goes first and landing clears vx, which leaves nothing for the
// sideways step; in the other order the wall would move x flush against it.
TEST_F(EnemyTest, RisingIntoACornerHangsBeforeTheWallIsFelt) {
    TilePicture const world({
        "#####",
        "....#",
        "....#",
    });
    double const ceiling_bottom = 16 * 101;
    double const wall_left = 16 * 104;
    target.set_position(0, 0);

    Enemy enemy(wall_left - 4 - 0.5, ceiling_bottom + 6 + 0.5, 1);
    enemy.state = Enemy::Swooping;
    enemy.vx = 0.05;
    enemy.vy = -0.05;
    enemy.ay = -0.0001;
    run(enemy, *world, target, 1);
    EXPECT_EQ(enemy.state, Enemy::Resting);
    EXPECT_EQ(enemy.y, ceiling_bottom + 6);
    EXPECT_EQ(enemy.x, wall_left - 4 - 0.5) << "landing stopped it before the sideways step";
    EXPECT_EQ(enemy.vx, 0);
}

// Some 9600 ms of lift take about 0.96 off a starting vy of at most 0.12, so the speed ends at
// -0.84 or faster. No cap on the climb may set in before -0.5.
TEST_F(EnemyTest, AnEnemyInOpenSkyClimbsForEver) {
    TilePicture const world({"."});
    Enemy enemy(5000, 2000, 3);
    target.set_position(5000, 2050);
    run(enemy, *world, target, 600);
    EXPECT_EQ(enemy.state, Enemy::Swooping);
    EXPECT_LT(enemy.y, 0);
    EXPECT_LT(enemy.vy, -0.5);
}

// Within a frame a swooping creature moves at its old speed, then its lift
// changes the speed: y' = y + vy * t, vy' = vy + ay * t, x' = x + vx * t.
TEST_F(EnemyTest, ASwoopMovesThenAccelerates) {
    TilePicture const world({"."});
    Enemy enemy(5000, 2000, 3);
    enemy.state = Enemy::Swooping;
    enemy.vx = -0.06;
    enemy.vy = 0.12;
    enemy.ay = -0.0001;
    struct After {
        double x, y, vy;
    };
    for (After const expected : {After{4999.04, 2001.92, 0.1184}, After{4998.08, 2003.8144, 0.1168},
                                 After{4997.12, 2005.6832, 0.1152}}) {
        run(enemy, *world, target, 1);
        EXPECT_NEAR(enemy.x, expected.x, 1e-9);
        EXPECT_NEAR(enemy.y, expected.y, 1e-9);
        EXPECT_NEAR(enemy.vy, expected.vy, 1e-12);
        EXPECT_EQ(enemy.vx, -0.06);
    }
}

// Hours of climbing take a creature far beyond any int of pixels: its tile
// and the tiles it checks stay well defined, and its wing timer stops at the
// largest int instead of turning negative.
TEST_F(EnemyTest, AClimbBeyondIntRangeStaysDefined) {
    TilePicture const world({"."});
    // Divided by the 16 pixel tile, this height is still -2.5e9, below the smallest int, so
    // converting it without a limit would be undefined.
    Enemy enemy(5000, -4.0e10, 3);
    enemy.state = Enemy::Swooping;
    enemy.vy = -1000;
    enemy.ay = -0.0001;
    enemy.timer = std::numeric_limits<int>::max() - 10;
    run(enemy, *world, target, 3);
    EXPECT_EQ(enemy.state, Enemy::Swooping);
    EXPECT_LT(enemy.y, -4.0e10);
    EXPECT_EQ(enemy.timer, std::numeric_limits<int>::max());
    EXPECT_EQ(enemy.sprite(), 5 + (std::numeric_limits<int>::max() / 120) % 2);

    Planet::Tile const above = (*world).tile(enemy.x, enemy.y);
    EXPECT_EQ(above.value, Planet::Tile::Empty);
    EXPECT_EQ(above.y, std::numeric_limits<int>::min());
    Planet::Tile const below = (*world).tile(1e12, 1e12);
    EXPECT_EQ(below.value, Planet::Tile::Rock) << "far below the planet is rock";
    EXPECT_EQ(below.x, std::numeric_limits<int>::max());
    EXPECT_EQ((*world).collision(Rect(0, 1e12, 8, 1e12 + 6), 0, 1).value, Planet::Tile::Rock);
}

// One rock tile, x 1632 to 1648 and y 1616 to 1632. Each case moves a swooping
// creature for 1 ms towards it, once far enough to touch it and once stopping
// a pixel short: sideways its body is 8 pixels wide and 4 high, from 5 to 1
// above its feet; up and down it is 4 pixels wide and 6 high.
TEST(EnemyBoxes, MeetRockToThePixel) {
    TilePicture const world({
        ".....",
        "..#..",
        ".....",
    });
    struct Case {
        double x, y, vx, vy;
        bool met;
        char const* what;
    } const cases[] = {
        {1627.5, 1626, 0.5, 0, true, "right side reaches the rock's left"},
        {1626.5, 1626, 0.5, 0, false, "right side a pixel short"},
        {1651.5, 1626, -0.5, 0, true, "left side reaches the rock's right"},
        {1652.5, 1626, -0.5, 0, false, "left side a pixel short"},
        {1627.5, 1636, 0.5, 0, true, "sideways, top 5 above the feet, on the rock's last row"},
        {1627.5, 1637, 0.5, 0, false, "sideways, top just below the rock"},
        {1627.5, 1617, 0.5, 0, true, "sideways, bottom 1 above the feet, on the rock's first row"},
        {1627.5, 1616, 0.5, 0, false, "sideways, bottom just above the rock"},
        {1640, 1615.5, 0, 0.5, true, "falling, feet reach the rock"},
        {1640, 1614.5, 0, 0.5, false, "falling, feet a pixel short"},
        {1640, 1637.5, 0, -0.5, true, "rising, top 6 above the feet reaches the rock"},
        {1640, 1638.5, 0, -0.5, false, "rising, top a pixel short"},
        {1630, 1615.5, 0, 0.5, true, "falling, right side 2 from the middle over the rock"},
        {1629.5, 1615.5, 0, 0.5, false, "falling, right side just left of the rock"},
        {1649.5, 1615.5, 0, 0.5, true, "falling, left side 2 from the middle over the rock"},
        {1650, 1615.5, 0, 0.5, false, "falling, left side just right of the rock"},
    };
    for (auto const& c : cases) {
        Enemy enemy(c.x, c.y, 1);
        enemy.state = Enemy::Swooping;
        enemy.vx = c.vx;
        enemy.vy = c.vy;
        // Contact counts from the rock's first pixel: 1627.5 + 0.5 + 4 gives 1632, its left
        // column, and meets it, while a left side at 1652 - 4 = 1648 is already past its last
        // column.
        enemy.move(*world, 1);
        // Bounces and landings change a speed; free flight leaves both as they were, because no
        // lift has been set here.
        bool const met = enemy.vx != c.vx || enemy.vy != c.vy;
        EXPECT_EQ(met, c.met) << c.what;
        if (!met) {
            EXPECT_EQ(enemy.x, c.x + c.vx) << c.what;
            EXPECT_EQ(enemy.y, c.y + c.vy) << c.what;
        }
    }
}

// The body other boxes meet: the 8 x 6 frame standing on its feet. Each probe
// overlaps one side by half a pixel or just touches it from outside.
TEST(EnemyBoxes, OtherBoxesMeetItsBody) {
    // The body spans x 96.5 to 104.5 and y 194 to 200. A shared edge is no meeting here, unlike a
    // body coming up against the left side or top of a rock.
    Enemy const enemy(100.5, 200, 1);
    struct Case {
        Rect probe;
        bool met;
        char const* what;
    } const cases[] = {
        {Rect(96, 196, 97, 197), true, "over the left side"},
        {Rect(95.5, 196, 96.5, 197), false, "touching the left side"},
        {Rect(104, 196, 105, 197), true, "over the right side"},
        {Rect(104.5, 196, 105.5, 197), false, "touching the right side"},
        {Rect(100, 193.5, 101, 194.5), true, "over the top"},
        {Rect(100, 193, 101, 194), false, "touching the top"},
        {Rect(100, 199.5, 101, 200.5), true, "over the feet"},
        {Rect(100, 200, 101, 201), false, "touching the feet"},
    };
    for (auto const& c : cases) EXPECT_EQ(enemy.collision(c.probe), c.met) << c.what;
}

// While swooping the frame is 5 + (timer / 120) % 2, so 239 still gives 6 and 240 returns to 5.
// Perched and resting give frame 7 even at 130, where a swoop would show 6, and the state value 3
// ends up at frame 0.
TEST(EnemyPose, WingsBeatEvery120MillisecondsWhileSwooping) {
    struct Case {
        int state;
        int timer;
        int frame;
    } const cases[] = {
        {Enemy::Swooping, 0, 5},   {Enemy::Swooping, 119, 5},
        {Enemy::Swooping, 120, 6}, {Enemy::Swooping, 239, 6},
        {Enemy::Swooping, 240, 5}, {Enemy::Perched, 130, 7},
        {Enemy::Resting, 130, 7},  {3, 0, 0},
    };
    for (auto const& c : cases) {
        Enemy enemy(0, 0, 1);
        enemy.state = c.state;
        enemy.timer = c.timer;
        EXPECT_EQ(enemy.sprite(), c.frame) << c.state << " " << c.timer;
    }
}

}  // namespace
