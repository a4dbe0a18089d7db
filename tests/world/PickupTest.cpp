/*
 * Checks how Planet::take_item picks an item for a point, removes it from the list and reports a
 * miss. Each test gives a small planet its own item list, then compares what comes back and, in
 * some, what is left. A miss is an item of type None with every other field zero.
 */
#include "support/TileRows.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using Type = Item::Type;

std::unique_ptr<Planet> planet_with(std::vector<Item> const& items) {
    auto planet = planet_from_rows({}, 0, 0);
    planet->items = items;
    return planet;
}

void expect_item(Item const& item, Type type, double x, double y, int variant) {
    EXPECT_EQ(item.type, type);
    EXPECT_EQ(item.x, x);
    EXPECT_EQ(item.y, y);
    EXPECT_EQ(item.variant, variant);
}

}  // namespace

TEST(TakeItem, TakesTheEarlierCrystalFirstAndKeepsTheOrder) {
    auto planet = planet_with({Item(Type::Crystal, 40, 100, 0), Item(Type::Crystal, 104, 160, 1),
                               Item(Type::Crystal, 110, 160, 0), Item(Type::Crystal, 300, 160, 1)});
    // The point (108, 155) is within reach of the crystals at 104 and 110, so list order decides:
    // 104 goes first, then 110, and a third call finds nothing.
    expect_item(planet->take_item(108, 155), Type::Crystal, 104, 160, 1);
    ASSERT_EQ(planet->items.size(), 3u);
    EXPECT_EQ(planet->items[0].x, 40);
    EXPECT_EQ(planet->items[1].x, 110);
    EXPECT_EQ(planet->items[2].x, 300);
    expect_item(planet->take_item(108, 155), Type::Crystal, 110, 160, 0);
    expect_item(planet->take_item(108, 155), Type::None, 0, 0, 0);
    EXPECT_EQ(planet->items.size(), 2u);
}

TEST(TakeItem, LeavesCeilingItemsHanging) {
    auto planet = planet_with({Item(Type::Ceiling, 104, 160, 1), Item(Type::Crystal, 100, 170, 0)});
    // Both items are within reach of the point; only the type makes the call pass over the first.
    expect_item(planet->take_item(104, 160), Type::Crystal, 100, 170, 0);
    expect_item(planet->take_item(104, 160), Type::None, 0, 0, 0);
    ASSERT_EQ(planet->items.size(), 1u);
    EXPECT_EQ(planet->items[0].type, Type::Ceiling);
}

TEST(TakeItem, IncludesTheEdgesOfTheBox) {
    // The item at (104, 160) is reached 8 to either side and 16 upwards from its own y, ends
    // included, but not from below.
    const struct {
        double x;
        double y;
        bool taken;
    } cases[] = {
        {96, 160, true},      {112, 160, true},     {96, 144, true},
        {112, 144, true},     {104, 152, true},     {95.99, 152, false},
        {112.01, 152, false}, {104, 143.99, false}, {104, 160.01, false},
    };
    for (auto const& c : cases) {
        auto planet = planet_with({Item(Type::Crystal, 104, 160, 1)});
        EXPECT_EQ(planet->take_item(c.x, c.y).type == Type::Crystal, c.taken) << c.x << "," << c.y;
    }
}

TEST(TakeItem, WrapsTheColumnAroundThePlanet) {
    // The x asked for is folded into one turn of 16384, but an item's reach is not. So 16384
    // becomes 0, which the item at 8 covers with 0 to 16, while the item at 16376 does not.
    const struct {
        double item_x;
        double x;
        bool taken;
    } cases[] = {
        {8, -16, false},           {8, 16368, false},     {16376, -16, true},
        {16376, 16368, true},      {16376, 16384, false}, {16376, 16383.9, true},
        {8, 16384, true},          {8, 32768 + 10, true}, {16376, -16384 - 1, true},
        {8, -16384 * 3 + 4, true},
    };
    for (auto const& c : cases) {
        auto planet = planet_with({Item(Type::Crystal, c.item_x, 160, 0)});
        EXPECT_EQ(planet->take_item(c.x, 150).type == Type::Crystal, c.taken)
            << c.item_x << " at " << c.x;
    }
}

TEST(TakeItem, AnEmptyPlanetGivesNothing) {
    auto planet = planet_with({});
    expect_item(planet->take_item(0, 0), Type::None, 0, 0, 0);
}
