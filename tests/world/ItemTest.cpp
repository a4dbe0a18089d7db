/*
 * Checks that an item's box is placed from its position and that its sprite frame follows from its
 * type and variant.
 */
#include "world/Item.h"

#include <gtest/gtest.h>

TEST(Item, BoxStandsOnItsBottomEdge) {
    // The x is the box's middle and the y its bottom: 104 ± 8 gives 96 to 112.
    const Item crystal(Item::Type::Crystal, 104, 160, 1);
    const Rect box = crystal.rect();
    EXPECT_EQ(box.left, 96);
    EXPECT_EQ(box.top, 144);
    EXPECT_EQ(box.right, 112);
    EXPECT_EQ(box.bottom, 160);
    EXPECT_TRUE(box.contains(96, 160));
    EXPECT_TRUE(box.contains(112, 144));
    EXPECT_FALSE(box.contains(95.99, 150));
}

TEST(Item, FrameFollowsTypeAndVariant) {
    EXPECT_EQ(Item(Item::Type::Crystal, 0, 0, 0).sprite(), 0);
    EXPECT_EQ(Item(Item::Type::Crystal, 0, 0, 1).sprite(), 1);
    EXPECT_EQ(Item(Item::Type::Ceiling, 0, 0, 0).sprite(), 2);
    EXPECT_EQ(Item(Item::Type::Ceiling, 0, 0, 1).sprite(), 3);
    EXPECT_EQ(Item(Item::Type::None, 0, 0, 1).sprite(), 0);
}
