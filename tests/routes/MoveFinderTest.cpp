#include "routes/FloorExtent.h"
#include "routes/MoveFinder.h"

#include "actors/Player.h"
#include "routes/MoveAtlas.h"
#include "routes/MoveProgram.h"
#include "routes/SimulatedRoute.h"
#include "world/Planet.h"
#include "world/TileGrid.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A move the bot flew under a real random mix of 16 and 17 ms frames that did
// not end where the route said, though it ended there at every listed frame
// pattern from every start across the tolerance: the planet, the move, where
// it began (px from the middle of its column) and the mix it was flown with
// (17 ms as 1, 16 ms as 0), as `autoplay --jitter --explain-misses` tells it.
struct Missed {
    unsigned int seed;
    Place from;
    Place to;
    MoveProgram program;
    double dx;
    char const* mix;
};

void PrintTo(Missed const& missed, std::ostream* out) { *out << "planet " << missed.seed; }

MoveProgram jump(int direction, int run, int turn, int after) {
    MoveProgram program;
    program.direction = direction;
    program.run = run;
    program.jump = true;
    program.hold = MoveProgram::kLongest;
    program.turn = turn;
    program.before = direction;
    program.after = after;
    return program;
}

// Whether the check the route counts its moves by lets `program` from `from`
// onto the floor of `to` within the most boosts.
bool holds(Planet const& planet, MoveProgram const& program, Place from, Place to) {
    MoveAtlas atlas;
    MoveFinder finder(planet, atlas, SimulatedRoute::kMaxBoosts);
    int boosts = 0;
    return finder.holds(program, from.column, from.row, TileGrid::node(to.column, to.row),
                        SimulatedRoute::kMaxBoosts, boosts);
}

class MixedFramesTest : public ::testing::TestWithParam<Missed> {};

// Such a move now fails the check the route counts its moves by.
TEST_P(MixedFramesTest, AMoveThatAMixBreaksDoesNotHold) {
    Missed const& missed = GetParam();
    Planet planet(missed.seed, Planet::kBuilt);
    Place const floor = FloorExtent::of(planet, missed.to).left;
    auto const ends_there = [&](MoveProgram::Outcome const& end) {
        return end.stands && FloorExtent::of(planet, {end.column, end.row}).left == floor;
    };
    double const middle = 16 * missed.from.column + 8;
    double const feet = 16 * missed.from.row;
    Player scratch;
    for (std::vector<unsigned int> const& frames : SimulatedRoute::frame_patterns()) {
        for (double dx = -SimulatedRoute::kTolerance; dx <= SimulatedRoute::kTolerance;
             dx += SimulatedRoute::kStartSpacing) {
            EXPECT_TRUE(ends_there(missed.program.fly(planet, scratch, middle + dx, feet, frames)))
                << "at " << frames.size() << " frames, " << dx << " px from the middle";
        }
    }
    std::vector<unsigned int> mix;
    for (char const bit : std::string(missed.mix)) mix.push_back(bit == '1' ? 17 : 16);
    EXPECT_FALSE(ends_there(missed.program.fly(planet, scratch, middle + missed.dx, feet, mix)));

    EXPECT_FALSE(holds(planet, missed.program, missed.from, missed.to));
}

INSTANTIATE_TEST_SUITE_P(
    MissedUnderJitter, MixedFramesTest,
    ::testing::Values(
        // A running leap down onto a floor it lands near the edge of, and on
        // some mixes slides off.
        Missed{4068864169u,
               {951, 90},
               {932, 105},
               jump(-1, 280, 0, -1),
               -0.8601,
               "010010000000111100101101100011010101111111001010001001100111001000111000011010111"
               "100011000111010001010011110000000110010010011000000001101011001000001001000100111"
               "101001"},
        // A running leap onto a ledge, let go in the air: some mixes carry it
        // a column on.
        Missed{3833587196u,
               {115, 173},
               {120, 166},
               jump(1, 280, 466, 0),
               0,
               "110100010110110110001100001001010110001011111100100100110101001111001001011011100"
               "101011110110011001101011"},
        // A standing jump down a slope of ledges.
        Missed{2197403556u,
               {134, 209},
               {128, 228},
               jump(-1, 0, 0, -1),
               0.9289,
               "011110001100110010000010011100100101110010000110111100000011110010000000000011110"
               "1010111111000011100010110001100001100101100001101011111110"}));

// A running jump that a mix breaks only through when the head meets a
// ceiling: the frames up to that moment, some swapped between 16 and 17 ms,
// meet it at another phase. Found by the check's own swapped mixes, from the
// start the mix was drawn with.
INSTANTIATE_TEST_SUITE_P(BrokenAtACeiling, MixedFramesTest,
                         ::testing::Values(Missed{
                             40u,
                             {176, 101},
                             {190, 110},
                             jump(1, 340, 0, 1),
                             1.47,
                             "011001101011001011011110011100110100110110111111110111111000100000101"
                             "0111001000000111011010011000100010110101111000001100"}));

// A hop from a take-off point that lands where the route says from every
// start checked 0.25 px apart at a steady rate, but elsewhere from a start
// between them, as the bot met it: the planet, the hop, where it began (px
// from the middle) and the rate.
struct SteadyMiss {
    unsigned int seed;
    Place from;
    Place to;
    int direction;
    int take_off;
    int hold;
    double dx;
    unsigned int frame;
};

TEST(HopsBetweenTheCheckedStarts, AHopThatAStartBetweenThemBreaksDoesNotHold) {
    for (SteadyMiss const& missed : {
             SteadyMiss{2374519430u, {491, 136}, {484, 134}, -1, 18, 24, -0.8992, 4},
             SteadyMiss{1518887729u, {272, 201}, {252, 226}, -1, 6, 24, -0.976, 4},
             SteadyMiss{2313696307u, {767, 109}, {783, 111}, 1, 18, 24, 0.976, 4},
             SteadyMiss{4176077110u, {207, 169}, {212, 167}, 1, 8, 24, 0.856, 4},
             SteadyMiss{2313696307u, {732, 218}, {720, 225}, -1, 32, 40, 0.8622, 33},
         }) {
        SCOPED_TRACE("planet " + std::to_string(missed.seed));
        Planet const planet(missed.seed, Planet::kBuilt);
        MoveProgram hop;
        hop.direction = missed.direction;
        hop.take_off = missed.take_off;
        hop.jump = true;
        hop.hold = missed.hold;
        hop.before = missed.direction;
        hop.after = missed.direction;
        Place const floor = FloorExtent::of(planet, missed.to).left;
        auto const ends_there = [&](MoveProgram::Outcome const& end) {
            return end.stands && FloorExtent::of(planet, {end.column, end.row}).left == floor;
        };
        double const middle = 16 * missed.from.column + 8;
        double const feet = 16 * missed.from.row;
        std::vector<unsigned int> const frames = {missed.frame};
        Player scratch;
        for (double dx = -SimulatedRoute::kTolerance; dx <= SimulatedRoute::kTolerance;
             dx += SimulatedRoute::kStartSpacing) {
            EXPECT_TRUE(ends_there(hop.fly(planet, scratch, middle + dx, feet, frames))) << dx;
        }
        EXPECT_FALSE(ends_there(hop.fly(planet, scratch, middle + missed.dx, feet, frames)));

        EXPECT_FALSE(holds(planet, hop, missed.from, missed.to));
    }
}

// Jumps on generated planets that end on their floor at every frame pattern
// from both ends of the tolerance and from the middle, but not from a start
// between them at one steady rate (a quarter to three quarters of a px
// off): the starts between are flown too, so the move does not hold.
TEST(StartsBetweenTheCheckedEnds, AJumpThatAStartBetweenThemBreaksDoesNotHold) {
    struct Case {
        unsigned int seed;
        Place from;
        Place to;
        MoveProgram program;
        unsigned int frame;
        double dx;
    };
    for (Case const& broken : {
             Case{8u, {72, 83}, {87, 98}, jump(-1, 0, 239, 1), 4, 0.5},
             Case{9u, {542, 108}, {549, 112}, jump(1, 280, 300, -1), 33, -0.25},
             Case{4u, {786, 85}, {811, 102}, jump(1, 140, 0, 1), 7, 0.25},
         }) {
        SCOPED_TRACE("planet " + std::to_string(broken.seed));
        Planet const planet(broken.seed, Planet::kBuilt);
        Place const floor = FloorExtent::of(planet, broken.to).left;
        double const middle = 16 * broken.from.column + 8;
        double const feet = 16 * broken.from.row;
        std::vector<unsigned int> const frames = {broken.frame};
        Player scratch;
        auto const ends_there = [&](double dx) {
            MoveProgram::Outcome const end =
                broken.program.fly(planet, scratch, middle + dx, feet, frames);
            return end.stands && FloorExtent::of(planet, {end.column, end.row}).left == floor;
        };
        for (double const dx : {-SimulatedRoute::kTolerance, 0.0, SimulatedRoute::kTolerance}) {
            EXPECT_TRUE(ends_there(dx)) << dx;
        }
        EXPECT_FALSE(ends_there(broken.dx));

        EXPECT_FALSE(holds(planet, broken.program, broken.from, broken.to));
    }
}

// A running jump that lands within the edge margin of its floor when flown
// from the middle at 30 Hz, the flight the move was found by, though it
// stands well inside from every other start and rate: that flight is held to
// the margin too, so the move does not hold.
TEST(TheMiddleAt30Hz, AMoveThatEndsByAnEdgeFromThereDoesNotHold) {
    Planet const planet(2576920088u, Planet::kBuilt);
    MoveProgram const program = jump(-1, 210, 0, -1);
    Place const from{870, 251};
    Place const to{856, 250};
    Place const floor = FloorExtent::of(planet, to).left;
    ASSERT_EQ(floor.column, 856);
    Player scratch;
    MoveProgram::Outcome const end = program.fly(
        planet, scratch, 16 * from.column + 8, 16 * from.row, SimulatedRoute::frame_patterns()[0]);
    ASSERT_TRUE(end.stands);
    ASSERT_EQ(FloorExtent::of(planet, {end.column, end.row}).left.column, floor.column);
    // The feet leave the floor at its left edge less the feet's half width.
    double const inside = scratch.x - (16 * floor.column - Player::kFeetHalfWidth);
    EXPECT_LT(inside, SimulatedRoute::kTolerance);

    EXPECT_FALSE(holds(planet, program, from, to));
}

}  // namespace
