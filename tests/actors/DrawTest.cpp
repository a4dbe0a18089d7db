#include "actors/Enemy.h"
#include "actors/Player.h"
#include "support/Canvas.h"
#include "support/TempContent.h"
#include "world/Item.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

// A stand-in "sprites.png" (5 frames of 16 x 32 per row) whose every pixel
// says which frame and which column of that frame it belongs to.
std::uint32_t marker(int frame, int column) {
    return (static_cast<std::uint32_t>(frame * 20 + 10) << 24) |
           (static_cast<std::uint32_t>(column * 10 + 5) << 16) | 0x8000FFu;
}

// SDL's dummy video driver for as long as it lives. The offscreen driver loads
// and unloads the system's GL stack with every window, and the leak checker
// blames what that stack keeps on us; a plain window surface needs none of it.
class DummyVideo {
public:
    DummyVideo() {
        char const* const current = std::getenv("SDL_VIDEODRIVER");
        had = current != nullptr;
        previous = had ? current : "";
        setenv("SDL_VIDEODRIVER", "dummy", 1);
    }
    ~DummyVideo() {
        if (had) {
            setenv("SDL_VIDEODRIVER", previous.c_str(), 1);
        } else {
            unsetenv("SDL_VIDEODRIVER");
        }
    }
    DummyVideo(DummyVideo const&) = delete;
    DummyVideo& operator=(DummyVideo const&) = delete;

private:
    bool had;
    std::string previous;
};

class DrawTest : public ::testing::Test {
protected:
    DrawTest() {
        content.write_png("sprites.png", 80, 64,
                          [](int x, int y) { return marker((y / 32) * 5 + x / 16, x % 16); });
    }

    TempContent content;
    DummyVideo video;
    Canvas canvas{64, 64};
};

TEST_F(DrawTest, PlayerFrameStandsOnTheFeetAndMirrorsWhenFacingLeft) {
    Player player;
    player.set_position(100.5, 140);
    player.draw(*canvas.graphics, 80, 100);
    // (100.5 - 8) - 80 = 12.5 and (140 - 32) - 100 = 8.
    EXPECT_EQ(canvas.at(12, 8), marker(0, 0));
    EXPECT_EQ(canvas.at(27, 39), marker(0, 15));
    EXPECT_EQ(canvas.at(11, 8), 0x000000FFu);
    EXPECT_EQ(canvas.at(28, 8), 0x000000FFu);

    canvas.graphics->clear();
    player.facing = 0;
    player.ducking = true;
    player.draw(*canvas.graphics, 80, 100);
    EXPECT_EQ(canvas.at(12, 8), marker(4, 15)) << "crouching, mirrored, still 32 tall";
    EXPECT_EQ(canvas.at(27, 39), marker(4, 0));
}

TEST_F(DrawTest, PlayerPositionTruncatesTowardsZero) {
    Player player;
    player.set_position(7.5, 32);
    player.draw(*canvas.graphics, 0, 0);
    EXPECT_EQ(canvas.at(0, 0), marker(0, 0)) << "-0.5 draws at 0, not -1";
    EXPECT_EQ(canvas.at(15, 0), marker(0, 15));
}

TEST_F(DrawTest, EnemyFrameSitsOnItsBodyBox) {
    Enemy enemy(40.7, 50, 1);
    enemy.draw(*canvas.graphics, 0, 0);
    EXPECT_EQ(canvas.at(36, 44), marker(7, 0));
    EXPECT_EQ(canvas.at(35, 44), 0x000000FFu);

    canvas.graphics->clear();
    enemy.state = Enemy::Swooping;
    enemy.timer = 130;
    enemy.draw(*canvas.graphics, 10, 20);
    EXPECT_EQ(canvas.at(26, 24), marker(6, 0)) << "never mirrored";
}

// Crystals take the first frames of "objects.png", ceiling decorations the
// ones after the two crystals.
TEST_F(DrawTest, EachItemDrawsItsOwnFrameOfTheObjects) {
    content.write_png("objects.png", 128, 16, [](int x, int) { return marker(x / 16, x % 16); });
    struct Case {
        Item::Type type;
        int variant;
        int frame;
    };
    for (Case const c : {Case{Item::Type::Crystal, 0, 0}, Case{Item::Type::Crystal, 1, 1},
                         Case{Item::Type::Ceiling, 0, 2}, Case{Item::Type::Ceiling, 3, 5}}) {
        canvas.graphics->clear();
        Item(c.type, 24, 32, c.variant).draw(*canvas.graphics, 0, 0);
        // The item's box runs from x - 8 to x + 8 and from y - 16 to y.
        EXPECT_EQ(canvas.at(16, 16), marker(c.frame, 0)) << c.variant;
        EXPECT_EQ(canvas.at(31, 31), marker(c.frame, 15)) << c.variant;
    }
}

}  // namespace
