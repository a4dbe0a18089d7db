#include "ScreenRig.h"

#include "screens/ShipScreen.h"

#include <gtest/gtest.h>

namespace {

// The warp lasts its whole duration: on the frame whose timer reaches it
// exactly the ship is still warping, and it arrives on the next millisecond.
TEST(ShipWarp, EndsOnlyOnceItsDurationHasPassed) {
    ScreenRig rig;
    for (unsigned int const last : {0u, 1u}) {
        ShipScreen ship{GameState(5u)};
        ASSERT_EQ(ship.get_warp_duration(), 3000);
        ship.update(rig.frame({}), *rig.audio, 2999);
        ship.update(rig.frame({}), *rig.audio, 1);
        EXPECT_EQ(ship.get_state(), ShipScreen::State::Warp);
        ship.update(rig.frame({}), *rig.audio, last);
        EXPECT_EQ(ship.get_state(),
                  last == 0 ? ShipScreen::State::Warp : ShipScreen::State::Warning);
    }
}

}  // namespace
