#include "routes/SimulatedRoute.h"

#include "actors/Player.h"
#include "actors/PlayerCommands.h"
#include "engine/Hasher.h"
#include "routes/FloorExtent.h"
#include "routes/MoveAtlas.h"
#include "routes/MoveFinder.h"
#include "routes/MoveProgram.h"
#include "support/SdlAudio.h"
#include "support/TilePicture.h"
#include "world/Item.h"
#include "world/Planet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using Place = SimulatedRoute::Place;

struct Scene {
    char const* name;
    std::vector<std::string> rows;
    double gravity;
    int max_boosts;
    int crystals;    // the route's count
    int min_boosts;  // boosts it must fire at least
};

void PrintTo(Scene const& scene, std::ostream* out) { *out << scene.name; }

// Flies a step's buttons through the game's own frame: the shared button rule
// and Player::update, at a fixed or repeating frame time, from a start
// `dx` px off the middle of the step's column. Returns false when the player
// does not end standing still on the step's floor, or fires more boosts than
// the step counts.
bool flies(Planet const& planet, Audio& audio, SimulatedRoute::Step const& step,
           std::vector<unsigned int> const& frames, double dx) {
    Player player;
    player.set_position(16 * step.from.column + 8 + dx, 16 * step.from.row);
    MoveProgram::Follower follower(step.program);
    int time = 0;
    int boosts = 0;
    for (std::size_t i = 0; time < MoveProgram::kLongest; ++i) {
        unsigned int const elapsed = frames[i % frames.size()];
        if (PlayerCommands::apply(player, planet, follower.commands(follower.next(player, elapsed)),
                                  true) == PlayerCommands::Jet::Boosted) {
            ++boosts;
        }
        player.update(planet, audio, elapsed);
        PlayerCommands::wrap_seam(player);
        time += static_cast<int>(elapsed);
        if (follower.done(player)) break;
    }
    if (!player.stands_still() || player.y != 16 * step.to.row || boosts > step.boosts) {
        return false;
    }
    int const column = static_cast<int>(player.x) / 16;
    for (int c : {column - 1, column, column + 1}) {
        if (Planet::solid(planet.get_tile(c, step.to.row).value) && player.x + 4 > 16 * c &&
            player.x - 4 < 16 * c + 16 &&
            FloorExtent::of(planet, {c, step.to.row}).left ==
                FloorExtent::of(planet, step.to).left) {
            return true;
        }
    }
    return false;
}

// Every field of a program, in order: what it presses and when.
std::array<int, 11> buttons_of(MoveProgram const& program) {
    return {program.direction,
            static_cast<int>(program.creep),
            program.run,
            program.take_off,
            static_cast<int>(program.jump),
            program.presses,
            program.gap,
            program.hold,
            program.turn,
            program.before,
            program.after};
}

class SimulatedRouteTest : public ::testing::TestWithParam<Scene> {};

// Staged planets: the start S, a crystal at each C. The route counts what
// the player's real moves reach, and each of its moves, flown at 60 Hz (16,
// 17 ms and both), 144 Hz (7 ms, 6 and 7 ms), 240 Hz and 30 Hz and from starts
// across the tolerance, ends on the floor it names.
TEST_P(SimulatedRouteTest, CountsWhatItsMovesReachAtEveryFrameRate) {
    Scene const& scene = GetParam();
    TilePicture const picture(scene.rows, 500, 100, scene.gravity);
    Planet& planet = *picture.planet;
    for (int r = 0; r < static_cast<int>(scene.rows.size()); ++r) {
        for (int c = 0; c < static_cast<int>(scene.rows[r].size()); ++c) {
            if (scene.rows[r][c] == 'C') {
                planet.items.emplace_back(Item::Type::Crystal, 16 * (500 + c) + 8,
                                          16 * (100 + r + 1), 0);
            }
        }
    }
    auto const [column, row] = picture.mark('P');
    SimulatedRoute const route(planet, Place{column, row + 1}, {scene.max_boosts});
    EXPECT_EQ(route.count(), scene.crystals);
    EXPECT_GE(route.boosts(), scene.min_boosts);
    EXPECT_LE(route.boosts(), scene.max_boosts);

    SdlAudio sound;
    std::vector<std::vector<unsigned int>> rates = {{16}, {17}, {16, 17}, {6, 7},
                                                    {7},  {4},  {7, 6},   {33}};
    // And 60 Hz with its frames mixed at random, as a display that keeps
    // neither gives them.
    std::mt19937 mixing(scene.max_boosts + 1u);
    for (int n = 0; n < 20; ++n) {
        std::vector<unsigned int> mixed;
        for (int i = 0; i < 800; ++i) mixed.push_back(16 + (mixing() & 1u));
        rates.push_back(mixed);
    }
    for (SimulatedRoute::Step const& step : route.steps()) {
        if (step.move == SimulatedRoute::Move::Walk) continue;
        for (auto const& frames : rates) {
            for (double dx : {-SimulatedRoute::kTolerance, -0.3, 0.7, SimulatedRoute::kTolerance}) {
                EXPECT_TRUE(flies(planet, sound.audio, step, frames, dx))
                    << "step from " << step.from.column << "," << step.from.row << " to "
                    << step.to.column << "," << step.to.row << " at " << frames[0] << " ms, " << dx
                    << " px off";
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Scenes, SimulatedRouteTest,
    ::testing::Values(
        // Two tiles up: a standing jump steered late.
        Scene{"ledge", {"..........C.", "P.......####", "############"}, 0.001, 0, 1, 0},
        // Five tiles up is out of a jump's reach: boosts climb it.
        Scene{"wall",
              {"........C...", "........####", "........####", "........####", "........####",
               "P.......####", "############"},
              0.001,
              5,
              1,
              1},
        Scene{"wall without power",
              {"........C...", "........####", "........####", "........####", "........####",
               "P.......####", "############"},
              0.001,
              0,
              0,
              0},
        // A shaft one tile wide, twelve deep.
        Scene{"shaft",
              {"P.......", "#####.##", "#####.##", "#####.##", "#####.##", "#####.##", "#####.##",
               "#####.##", "#####.##", "#####.##", "#####.##", "#####.##", "#####C##", "########"},
              0.001,
              0,
              1,
              0},
        // Over a wall into the pit behind it, under strong gravity: a move
        // that fires no boost at 30 Hz from the middle of its column, but one
        // at other rates or starts, counts that boost.
        Scene{"pit behind a wall",
              {".......#....", ".......#..#.", ".......#..#.", ".......#..#.", "....#..#..#.",
               "....####..#.", ".#..####..#.", "P#######C.##", "############"},
              0.0015,
              4,
              1,
              1},
        // A block one tile high under a ceiling one tile above the head: a
        // short hop off a run-up, taken off within a few px.
        Scene{"block under a low ceiling",
              {"########################", "........................", "........................",
               ".C.....#.........P......", "########################"},
              0.00104,
              0,
              1,
              0},
        // A gap of five columns over a deep pit: a running leap.
        Scene{"gap",
              {"P.............C.", "#######.....####", "#######.....####", "#######.....####",
               "#######.....####", "#######.....####", "#######.....####", "################"},
              0.001,
              0,
              1,
              0}),
    [](::testing::TestParamInfo<Scene> const& info) {
        std::string name = info.param.name;
        for (char& ch : name) {
            if (ch == ' ') ch = '_';
        }
        return name;
    });

// A staged planet with a crystal at each C, the player standing at P.
struct Staged {
    explicit Staged(std::vector<std::string> const& rows, double gravity = 0.001)
        : picture(rows, 500, 100, gravity) {
        for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
            for (int c = 0; c < static_cast<int>(rows[r].size()); ++c) {
                if (rows[r][c] == 'C') {
                    picture.planet->items.emplace_back(Item::Type::Crystal, 16 * (500 + c) + 8,
                                                       16 * (100 + r + 1), 0);
                }
            }
        }
    }
    Planet const& planet() const { return *picture.planet; }
    Place start() const { return Place{picture.mark('P').first, picture.mark('P').second + 1}; }

    TilePicture picture;
};

// A planet whose short route ends where some looks find a crystal and some
// find none.
constexpr unsigned int kChartedSeed = 3u;

// One crystal a step away, one far along the floor, one on a high ledge that
// only boosts reach.
std::vector<std::string> const kNearAndFar = {
    "..................................................C.",
    "..................................................##",
    "..................................................##",
    "..................................................##",
    "..................................................##",
    ".PC.......................................C.......##",
    "####################################################"};

// The route works out only as far as asked: with enough set, the places
// nearest the start until the route collects that many.
TEST(SimulatedRouteLimits, EnoughStopsOnceTheRouteCollectsThatMany) {
    Staged const staged(kNearAndFar);
    SimulatedRoute const whole(staged.planet(), staged.start(), {});
    EXPECT_EQ(whole.count(), 3);

    SimulatedRoute::Limits one;
    one.enough = 1;
    SimulatedRoute const near(staged.planet(), staged.start(), one);
    EXPECT_EQ(near.count(), 1);
    ASSERT_FALSE(near.crystals().empty());
    EXPECT_EQ(near.crystals().front().column, 502);

    SimulatedRoute::Limits two;
    two.enough = 2;
    EXPECT_GE(SimulatedRoute(staged.planet(), staged.start(), two).count(), 2);

    SimulatedRoute::Limits more;
    more.enough = 99;
    EXPECT_EQ(SimulatedRoute(staged.planet(), staged.start(), more).count(), 3);
}

// Whether anything is left to collect from a standing place with the power
// left: the stranding rule.
TEST(SimulatedRouteLimits, ReachesACrystalOnlyWhereARouteCollectsOne) {
    // Five tiles up to the crystal: out of a jump's reach.
    std::vector<std::string> const pit = {"........C...", "........####", "........####",
                                          "........####", "........####", "P.......####",
                                          "############"};
    Staged const staged(pit);
    EXPECT_FALSE(SimulatedRoute::reaches_a_crystal(staged.planet(), staged.start(), 0));
    EXPECT_TRUE(SimulatedRoute::reaches_a_crystal(staged.planet(), staged.start(), 5));
    Staged const near(kNearAndFar);
    EXPECT_TRUE(SimulatedRoute::reaches_a_crystal(near.planet(), near.start(), 0));
    Staged const bare({".P......", "########"});
    EXPECT_FALSE(SimulatedRoute::reaches_a_crystal(bare.planet(), bare.start(), 10));
}

// A one-column ledge that jumps from P land on at every steady frame rate but
// not when 16 and 17 ms frames mix unevenly: with only P's own moves tried it
// is out of reach; hopping closer first reaches it.
TEST(SimulatedRouteLimits, AMoveThatFailsWhenFramesMixIsNotTaken) {
    Staged const staged({"....#...C#..", "P...###.##..", "##.#########", "##.#########"});
    Place const ledge{508, 101};
    Player scratch;
    int steady = 0;
    for (MoveProgram const& program : SimulatedRoute::programs(0.001, 0)) {
        bool lands = true;
        for (std::vector<unsigned int> const& frames :
             std::vector<std::vector<unsigned int>>{{33}, {16}, {17}, {16, 17}, {7}, {4}}) {
            MoveProgram::Outcome const end =
                program.fly(staged.planet(), scratch, 16 * 500 + 8, 16 * 102, frames);
            lands = lands && end.stands && Place{end.column, end.row} == ledge;
        }
        steady += lands ? 1 : 0;
    }
    ASSERT_GT(steady, 0);

    SimulatedRoute::Limits only_here;
    only_here.max_boosts = 0;
    only_here.max_places = 1;
    EXPECT_EQ(SimulatedRoute(staged.planet(), staged.start(), only_here).count(), 0);
    EXPECT_EQ(SimulatedRoute(staged.planet(), staged.start(), {0}).count(), 1);
}

TEST(SimulatedRouteLimits, AStoppedRouteIsEmpty) {
    Staged const staged(kNearAndFar);
    std::atomic<bool> const stop{true};
    SimulatedRoute::Limits limits;
    limits.stop = &stop;
    SimulatedRoute const route(staged.planet(), staged.start(), limits);
    EXPECT_EQ(route.count(), 0);
    EXPECT_TRUE(route.steps().empty());
}

// Helpers only make a route sooner: with any number, on whole planets and
// on routes cut short by their limits, it takes the same steps with the same
// programs and collects the same crystals in the same order.
TEST(SimulatedRouteLimits, HelpersChangeNothingButHowSoon) {
    struct Case {
        unsigned int seed;
        SimulatedRoute::Limits limits;
    };
    SimulatedRoute::Limits enough;
    enough.enough = 5;
    SimulatedRoute::Limits places;
    places.max_places = 300;
    SimulatedRoute::Limits power;
    power.max_boosts = 2;
    for (Case const& c : {Case{12u, {}}, Case{9u, enough}, Case{4u, places}, Case{2u, power}}) {
        SCOPED_TRACE("planet " + std::to_string(c.seed));
        // On the heap: a planet is 4 MB.
        auto const built = std::make_unique<Planet>(c.seed, Planet::kBuilt);
        Planet const& planet = *built;
        Place const landing = Place::landing_place(planet);
        SimulatedRoute const alone(planet, landing, c.limits);
        ASSERT_GT(alone.count(), 0);
        for (int const helpers : {1, 3}) {
            SCOPED_TRACE(std::to_string(helpers) + " helpers");
            SimulatedRoute::Limits limits = c.limits;
            limits.helpers = helpers;
            SimulatedRoute const helped(planet, landing, limits);
            EXPECT_EQ(helped.boosts(), alone.boosts());
            EXPECT_EQ(helped.crystals(), alone.crystals());
            ASSERT_EQ(helped.steps().size(), alone.steps().size());
            for (std::size_t i = 0; i < alone.steps().size(); ++i) {
                SimulatedRoute::Step const& one = alone.steps()[i];
                SimulatedRoute::Step const& other = helped.steps()[i];
                EXPECT_TRUE(one.move == other.move && one.from == other.from &&
                            one.to == other.to && one.boosts == other.boosts &&
                            one.crystals == other.crystals)
                    << "step " << i;
                EXPECT_EQ(buttons_of(one.program), buttons_of(other.program))
                    << "step " << i << "'s program";
            }
        }
    }
    // And a stopped route is as empty with helpers.
    auto const planet = std::make_unique<Planet>(12u, Planet::kBuilt);
    std::atomic<bool> const stop{true};
    SimulatedRoute::Limits stopped;
    stopped.stop = &stop;
    stopped.helpers = 2;
    EXPECT_TRUE(SimulatedRoute(*planet, Place::landing_place(*planet), stopped).steps().empty());
}

// The route stands on every place whose crystals it counts: the start, or
// where one of its steps ends. Generated planets, each worked out until it
// collects a few crystals from its landing place (on the first, a program
// that holds where the one found first did not ends elsewhere on its floor).
TEST(SimulatedRouteOnPlanets, StandsWhereEveryCrystalItCountsLies) {
    struct Case {
        unsigned int seed;
        int enough;
    };
    for (auto const [seed, enough] :
         {Case{1154363029u, 1}, Case{1803664011u, 3}, Case{2975203586u, 3}}) {
        Planet planet(seed, Planet::kBuilt);
        SimulatedRoute::Limits limits;
        limits.enough = enough;
        SimulatedRoute const route(planet, Place::landing_place(planet), limits);
        std::vector<Place> stood = {route.start()};
        int counted = 0;
        for (SimulatedRoute::Step const& step : route.steps()) {
            stood.push_back(step.to);
            counted += step.crystals;
        }
        EXPECT_GE(route.count(), 1) << "planet " << seed;
        for (Place const& crystal : route.crystals()) {
            Place const below{crystal.column, crystal.row + 1};
            EXPECT_NE(std::find(stood.begin(), stood.end(), below), stood.end())
                << "planet " << seed << ": crystal at " << crystal.column << "," << crystal.row;
        }
        EXPECT_LE(counted, route.count()) << "planet " << seed;
    }
}

// What the model answers on whole planets, pinned as the golden replays pin
// whole games: a change to what a move must survive (a frame pattern, the
// mixes, the starts between the checked ones, the edge margin) or to how
// moves are grouped and planned changes some route here even where it leaves
// every staged scene alone. Routes from the landing place over the whole
// planet; the digest covers every step, its program and the crystals in
// order. When a change of the model's answers is meant, give the new values
// here in a commit of its own that says why (the failure prints them).
TEST(SimulatedRouteOnPlanets, WholePlanetRoutesAreAsPinned) {
    struct Pinned {
        unsigned int seed;
        int crystals;
        int boosts;
        std::size_t steps;
        char const* digest;
    };
    for (Pinned const& pinned :
         {Pinned{12u, 7, 5, 183, "0fa9f33bf24a1ef7"}, Pinned{20u, 14, 5, 275, "38cd48bb9f43a300"},
          Pinned{38u, 10, 4, 212, "f6469a98e7d69162"}}) {
        auto const planet = std::make_unique<Planet>(pinned.seed, Planet::kBuilt);
        SimulatedRoute const route(*planet, Place::landing_place(*planet),
                                   SimulatedRoute::Limits{});
        Hasher hasher;
        for (SimulatedRoute::Step const& step : route.steps()) {
            for (int const value : {static_cast<int>(step.move), step.from.column, step.from.row,
                                    step.to.column, step.to.row, step.boosts, step.crystals}) {
                hasher.add(value);
            }
            for (int const value : buttons_of(step.program)) hasher.add(value);
        }
        for (Place const& crystal : route.crystals()) {
            hasher.add(crystal.column);
            hasher.add(crystal.row);
        }
        EXPECT_EQ(route.count(), pinned.crystals) << "planet " << pinned.seed;
        EXPECT_EQ(route.boosts(), pinned.boosts) << "planet " << pinned.seed;
        EXPECT_EQ(route.steps().size(), pinned.steps) << "planet " << pinned.seed;
        EXPECT_EQ(hasher.hex(), pinned.digest) << "planet " << pinned.seed;
    }
}

// Places on generated planets where only a hop under a low ceiling leads on:
// over a one-tile block (201), or up a one-tile step with the ceiling three
// tiles above it, out of a bowl (217). A player there can still collect
// crystals, so the ship does not come short of the quota.
TEST(SimulatedRouteOnPlanets, HopsUnderALowCeiling) {
    struct Case {
        unsigned int seed;
        Place place;
    };
    for (auto const& [seed, place] : {Case{201u, Place{782, 102}}, Case{217u, Place{846, 126}}}) {
        Planet planet(seed, Planet::kBuilt);
        SimulatedRoute::Limits limits;
        limits.max_boosts = 10;
        limits.enough = 1;
        EXPECT_GT(SimulatedRoute(planet, place, limits).count(), 0) << "planet " << seed;
        EXPECT_TRUE(SimulatedRoute::reaches_a_crystal(planet, place, 10)) << "planet " << seed;
    }
}

// A chart of the moves only makes the look for a crystal within reach
// quicker: with a chart drawn before (copied fresh, or shared from one look to
// the next) or with none, and with crystals collected since the chart was
// drawn, the look answers as the route collecting one does.
TEST(SimulatedRouteChart, LooksAnswerAsTheRouteDoesWithAChartOrWithout) {
    auto const expect_alike = [](Planet const& planet, MoveAtlas const& chart, MoveAtlas& shared,
                                 Place place, int power) {
        SCOPED_TRACE(std::to_string(place.column) + "," + std::to_string(place.row) +
                     " with power " + std::to_string(power));
        SimulatedRoute::Limits const one{power, SimulatedRoute::kEveryPlace, 1};
        bool const route = SimulatedRoute(planet, place, one).count() > 0;
        MoveAtlas fresh = chart;
        EXPECT_EQ(SimulatedRoute::reaches_a_crystal(planet, place, power, fresh), route);
        EXPECT_EQ(SimulatedRoute::reaches_a_crystal(planet, place, power, shared), route);
        EXPECT_EQ(SimulatedRoute::reaches_a_crystal(planet, place, power), route);
        return route;
    };

    // The crystals on the floor are collected after the chart is drawn; the
    // one on the ledge is left, which only boosts reach.
    Staged staged(kNearAndFar);
    MoveAtlas chart;
    SimulatedRoute::chart(staged.planet(), staged.start(), 10, chart);
    EXPECT_GT(chart.places(), 0u);
    auto& items = staged.picture.planet->items;
    items.erase(std::remove_if(items.begin(), items.end(),
                               [](Item const& item) { return item.y == 16 * 106; }),
                items.end());
    ASSERT_EQ(items.size(), 1u);
    MoveAtlas shared = chart;
    EXPECT_FALSE(expect_alike(staged.planet(), chart, shared, staged.start(), 0));
    EXPECT_TRUE(expect_alike(staged.planet(), chart, shared, staged.start(), 5));

    // A ledge over a floor, and a sealed chamber: the chart leads from the
    // ledge down to the floor's crystal, which is then collected.
    Staged ledge({"P..........####", "###........#..#", "...........#C.#", ".......C...####",
                  "###############"});
    chart = MoveAtlas();
    SimulatedRoute::chart(ledge.planet(), ledge.start(), 0, chart);
    auto& left = ledge.picture.planet->items;
    left.erase(std::remove_if(left.begin(), left.end(),
                              [](Item const& item) { return item.x == 16 * 507 + 8; }),
               left.end());
    ASSERT_EQ(left.size(), 1u);
    shared = chart;
    EXPECT_FALSE(expect_alike(ledge.planet(), chart, shared, ledge.start(), 0));

    // A stair of two walls that take a boost each, charted from its foot
    // with one boost: the chart ends on the middle step. From there the top,
    // beyond the chart, is the one boost away, and holds a crystal.
    Staged stair({"...........C..", "..........####", "..........####", "..........####",
                  "..........####", "..........####", "......########", "......########",
                  "......########", "......########", ".P....########", "##############"});
    chart = MoveAtlas();
    SimulatedRoute::chart(stair.planet(), stair.start(), 1, chart);
    shared = chart;
    EXPECT_TRUE(expect_alike(stair.planet(), chart, shared, Place{507, 106}, 1));
    EXPECT_FALSE(expect_alike(stair.planet(), chart, shared, Place{507, 106}, 0));

    // A generated planet, charted from its landing place, looked at from
    // where a short route goes, with the crystals it collects taken.
    Planet planet(kChartedSeed, Planet::kBuilt);
    Place const landing = Place::landing_place(planet);
    chart = MoveAtlas();
    SimulatedRoute::chart(planet, landing, 2, chart);
    shared = chart;
    SimulatedRoute::Limits limits;
    limits.enough = 3;
    SimulatedRoute const route(planet, landing, limits);
    for (Place const& crystal : route.crystals()) {
        planet.take_item(16.0 * crystal.column + 8, 16.0 * (crystal.row + 1) - 1);
    }
    std::vector<Place> places = {landing};
    for (SimulatedRoute::Step const& step : route.steps()) places.push_back(step.to);
    int found = 0;
    int looks = 0;
    for (Place const& place : places) {
        for (int const power : {0, 2}) {
            found += expect_alike(planet, chart, shared, place, power) ? 1 : 0;
            ++looks;
        }
    }
    // Both answers are met.
    EXPECT_GT(found, 0);
    EXPECT_LT(found, looks);
}

// Takes the crystals among every other item lying on the planet.
void take_every_other_item(Planet& planet) {
    bool other = false;
    auto& items = planet.items;
    items.erase(std::remove_if(items.begin(), items.end(),
                               [&](Item const& item) {
                                   other = !other;
                                   return item.type == Item::Type::Crystal && other;
                               }),
                items.end());
}

// Whether a look with the chart's answers (`ahead`) answers as a search
// (`searched`, the same atlas without them) does; the search's answer.
bool answers_alike(Planet const& planet, Place place, int power, MoveAtlas& searched,
                   MoveAtlas& ahead, int round) {
    bool const found = SimulatedRoute::reaches_a_crystal(planet, place, power, searched);
    EXPECT_EQ(SimulatedRoute::reaches_a_crystal(planet, place, power, ahead), found)
        << "round " << round << ", " << place.column << "," << place.row << " with power " << power;
    return found;
}

// The answers a chart works out ahead are the search's own: from every
// standing place of every 32nd column of a generated planet on the floors the
// chart reached, with each power up to the chart's, as charted and with
// crystals taken since; and as charted, of every 256th beyond them.
TEST(SimulatedRouteChart, AnswersWorkedOutAheadAreTheSearchs) {
    constexpr int kPower = 2;
    Planet planet(kChartedSeed, Planet::kBuilt);
    MoveAtlas ahead;
    SimulatedRoute::chart(planet, Place::landing_place(planet), kPower, ahead);
    ASSERT_NE(ahead.reach(), nullptr);
    MoveAtlas::Reach const reach = *ahead.reach();
    MoveAtlas searched = ahead;
    searched.forget_reach();
    // As charted, then twice with every other crystal left taken: the
    // answers are worked out again as far as each look needs, and on
    // from there.
    for (int round = 0; round < 3; ++round) {
        if (round > 0) take_every_other_item(planet);
        int answers[2][2] = {};
        for (int column = 7; column < Planet::kColumns; column += 32) {
            for (int row = 2; row < Planet::kRows; ++row) {
                if (!Place::standing(planet, column, row)) continue;
                Place const floor = FloorExtent::of(planet, {column, row}).left;
                bool const charted =
                    reach.floors.count(floor.row * Planet::kColumns + floor.column) > 0;
                if (!charted && (round > 0 || column % 256 != 7)) continue;
                for (int power = 0; power <= kPower; ++power) {
                    bool const found =
                        answers_alike(planet, {column, row}, power, searched, ahead, round);
                    ++answers[charted ? 1 : 0][found ? 1 : 0];
                }
            }
        }
        // Both answers are met, on the chart's floors and beyond them.
        for (int charted = round > 0 ? 1 : 0; charted < 2; ++charted) {
            EXPECT_GT(answers[charted][0], 0) << "round " << round;
            EXPECT_GT(answers[charted][1], 0) << "round " << round;
        }
    }
}

// Charted from every standing place, the answers are the search's from
// anywhere, the landing place's chart reached or not: as charted, and
// worked out again once crystals are taken, when a look has nothing left to
// work out.
TEST(SimulatedRouteChart, AChartOfTheWholePlanetAnswersFromAnywhere) {
    constexpr int kPower = 2;
    Planet planet(kChartedSeed, Planet::kBuilt);
    MoveAtlas ahead;
    SimulatedRoute::chart(planet, Place::landing_place(planet), kPower, ahead);
    MoveAtlas::Reach const landing = *ahead.reach();
    SimulatedRoute::chart_planet(planet, kPower, ahead);
    MoveAtlas searched = ahead;
    searched.forget_reach();
    int beyond_landing = 0;
    for (int round = 0; round < 2; ++round) {
        if (round > 0) {
            take_every_other_item(planet);
            SimulatedRoute::rechart(planet, kPower, ahead);
        }
        MoveAtlas::Reach const& reach = *ahead.reach();
        std::vector<int> lying = Place::crystal_nodes(planet);
        std::sort(lying.begin(), lying.end());
        for (int power = 0; power <= kPower; ++power) {
            EXPECT_EQ(reach.crystals[static_cast<std::size_t>(power)], lying) << power;
            EXPECT_TRUE(reach.pending[static_cast<std::size_t>(power)].empty()) << power;
        }
        int answers[2] = {};
        for (int column = 13; column < Planet::kColumns; column += 64) {
            for (int row = 2; row < Planet::kRows; ++row) {
                if (!Place::standing(planet, column, row)) continue;
                Place const floor = FloorExtent::of(planet, {column, row}).left;
                int const name = floor.row * Planet::kColumns + floor.column;
                EXPECT_EQ(reach.floors.count(name), 1u) << column << "," << row;
                if (round == 0 && landing.floors.count(name) == 0) ++beyond_landing;
                for (int power = 0; power <= kPower; ++power) {
                    bool const found =
                        answers_alike(planet, {column, row}, power, searched, ahead, round);
                    ++answers[found ? 1 : 0];
                }
            }
        }
        EXPECT_GT(answers[0], 0) << "round " << round;
        EXPECT_GT(answers[1], 0) << "round " << round;
    }
    EXPECT_GT(beyond_landing, 0);
}

// A flight asked to give up on landing back on the floor it began on ends
// there, not standing; landing anywhere else it ends as it would have.
TEST(MoveProgramFlight, GivesUpOnlyOnLandingBackOnItsOwnFloor) {
    TilePicture const picture({"..........", "....P.....", "##########"}, 500, 100);
    Planet const& planet = *picture;
    Player scratch;
    MoveProgram hop;
    hop.direction = 1;
    hop.jump = true;
    hop.hold = 100;
    hop.before = 1;
    hop.after = 1;
    double const x = picture.feet_x('P');
    double const y = picture.feet_y('P');
    MoveProgram::Outcome const free = hop.fly(planet, scratch, x, y, {16});
    ASSERT_TRUE(free.stands);
    ASSERT_EQ(free.row, 102);
    EXPECT_FALSE(hop.fly(planet, scratch, x, y, {16}, 102, 500, 509).stands);
    MoveProgram::Outcome const other = hop.fly(planet, scratch, x, y, {16}, 102, 600, 609);
    EXPECT_TRUE(other.stands);
    EXPECT_EQ(other.column, free.column);
    // The floor's columns wrap at the seam.
    EXPECT_FALSE(hop.fly(planet, scratch, x, y, {16}, 102, 1020, 509).stands);
}

// A flight that takes the frames it shares with an earlier program's flight
// from that program's record ends exactly where flying every frame ends,
// boosts and all: on a generated planet, every program of the family from
// standing places across it, each after the one it shares most with.
TEST(MoveProgramFlight, ARecordedFlightAnswersAsFlyingEveryFrame) {
    Planet planet(9u, Planet::kBuilt);
    std::vector<MoveProgram> const family =
        SimulatedRoute::programs(planet.gravity(), SimulatedRoute::kMaxBoosts);
    auto const& frames = SimulatedRoute::frame_patterns()[0];
    std::vector<int> parents(family.size(), -1);
    for (std::size_t j = 0; j < family.size(); ++j) {
        int most = 1;
        for (std::size_t i = 0; i < j; ++i) {
            int const shared = MoveProgram::shared_frames(family[i], family[j], frames[0]);
            if (family[i].direction == family[j].direction && shared > most) {
                most = shared;
                parents[j] = static_cast<int>(i);
            }
        }
    }
    ASSERT_GT(std::count_if(parents.begin(), parents.end(), [](int p) { return p >= 0; }), 50);
    Player flown;
    Player replayed;
    std::vector<MoveProgram::Record> records(family.size());
    int places = 0;
    for (int column = 3; column < Planet::kColumns; column += 97) {
        for (int row = 2; row < Planet::kRows; ++row) {
            if (!Place::standing(planet, column, row)) continue;
            ++places;
            double const x = 16 * column + 8;
            double const y = 16 * row;
            for (std::size_t j = 0; j < family.size(); ++j) {
                MoveProgram::Outcome const plain =
                    family[j].fly(planet, flown, x, y, frames, row, column - 2, column + 2);
                MoveProgram::Record const* parent =
                    parents[j] >= 0 ? &records[static_cast<std::size_t>(parents[j])] : nullptr;
                MoveProgram::Outcome const shared =
                    family[j].fly(planet, replayed, x, y, frames, row, column - 2, column + 2,
                                  parent, &records[j]);
                EXPECT_EQ(shared.stands, plain.stands) << column << "," << row << " #" << j;
                EXPECT_EQ(shared.boosts, plain.boosts) << column << "," << row << " #" << j;
                if (plain.stands) {
                    EXPECT_EQ(shared.column, plain.column) << column << "," << row << " #" << j;
                    EXPECT_EQ(shared.row, plain.row) << column << "," << row << " #" << j;
                }
            }
        }
    }
    EXPECT_GT(places, 20);
}

// Two flights of a program from starts a little apart whose records go alike
// answer for every start between them: a flight from there goes frame by
// frame as they do, with the body between theirs, and ends as they do. On a
// generated planet, programs of the family from standing places across it,
// at steady and mixed frames, from both ends of the tolerance; every pair
// said to go alike is flown again from starts between.
TEST(MoveProgramFlight, FlightsBetweenTwoThatGoAlikeGoAlikeToo) {
    Planet planet(9u, Planet::kBuilt);
    std::vector<MoveProgram> const family =
        SimulatedRoute::programs(planet.gravity(), SimulatedRoute::kMaxBoosts);
    auto const& patterns = SimulatedRoute::frame_patterns();
    std::vector<std::vector<unsigned int>> const rates = {{4}, {33}, {16, 17}, patterns[5]};
    Player scratch;
    MoveProgram::Record low;
    MoveProgram::Record high;
    MoveProgram::Record middle;
    // Frame by frame as `low` and `high` go, but for x, which lies between.
    auto const goes_between = [&] {
        if (middle.size() != low.size()) return false;
        for (std::size_t i = 0; i < low.size(); ++i) {
            MoveProgram::Snapshot const& one = low[i];
            MoveProgram::Snapshot const& here = middle[i];
            if (!(one.x <= here.x && here.x <= high[i].x) || here.y != one.y || here.vx != one.vx ||
                here.vy != one.vy || here.grounded != one.grounded || here.boosts != one.boosts ||
                here.time != one.time || here.buttons.direction != one.buttons.direction ||
                here.buttons.jump != one.buttons.jump) {
                return false;
            }
        }
        return true;
    };
    int alike = 0;
    int apart = 0;
    for (int column = 3; column < Planet::kColumns; column += 97) {
        for (int row = 2; row < Planet::kRows; ++row) {
            if (!Place::standing(planet, column, row)) continue;
            double const x = 16 * column + 8;
            double const y = 16 * row;
            for (std::size_t j = 0; j < family.size(); j += 2) {
                MoveProgram const& program = family[j];
                for (std::vector<unsigned int> const& frames : rates) {
                    MoveProgram::Outcome const first =
                        program.fly(planet, scratch, x - 1, y, frames, -1, 0, -1, nullptr, &low);
                    MoveProgram::Outcome const last =
                        program.fly(planet, scratch, x + 1, y, frames, -1, 0, -1, nullptr, &high);
                    if (!MoveProgram::alike(low, high)) {
                        ++apart;
                        continue;
                    }
                    ++alike;
                    ASSERT_EQ(first.stands, last.stands);
                    for (int k = 1; k < 16; ++k) {
                        double const start = x - 1 + k / 8.0;
                        MoveProgram::Outcome const between = program.fly(
                            planet, scratch, start, y, frames, -1, 0, -1, nullptr, &middle);
                        std::string const where = std::to_string(column) + "," +
                                                  std::to_string(row) + " #" + std::to_string(j) +
                                                  " from " + std::to_string(start);
                        ASSERT_TRUE(goes_between()) << where;
                        ASSERT_EQ(between.stands, first.stands) << where;
                        EXPECT_EQ(between.boosts, first.boosts) << where;
                        if (!first.stands) continue;
                        EXPECT_EQ(between.row, first.row) << where;
                        EXPECT_GE(between.column, first.column) << where;
                        EXPECT_LE(between.column, last.column) << where;
                    }
                }
            }
        }
    }
    EXPECT_GT(alike, 200);
    EXPECT_GT(apart, 200);
}
}  // namespace
