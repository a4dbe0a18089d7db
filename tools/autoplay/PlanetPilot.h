#pragma once

#include "actors/Player.h"
#include "input_audio/Input.h"
#include "routes/MoveProgram.h"
#include "routes/SimulatedRoute.h"

#include <memory>
#include <string>
#include <vector>

class PlanetScreen;

// Steers the player across one planet with button states only, at whatever
// frame times it is given: it waits for the landing, works out the route on
// simulated moves from there, walks to the start of each move, plays the
// move's buttons, and calls the ship through the menu once the quota is met.
class PlanetPilot {
public:
    // With `whole_route` it collects every crystal the route counts before
    // it calls the ship, not just the quota. With `explain`, each missed move
    // is also told in full: the planet `seed`, the program, the body as it
    // began and the frames it was flown with, and where the model's own
    // flight of the same frames from the same start ends.
    PlanetPilot(PlanetScreen const& screen, bool whole_route, unsigned int seed, bool explain);

    int quota() const;
    // Crystals on the route the pilot follows, once it has landed (without
    // --whole-route, a route near the landing place that meets the quota).
    int route_count() const;

    // The buttons to hold during the coming frame of `elapsed` ms.
    Input::ButtonSet next(PlanetScreen const& screen, unsigned int elapsed);
    // True once the pilot has no way left to meet the quota.
    bool stuck() const;
    std::string const& trouble() const;
    // Moves that did not end on the floor the route named, each followed by
    // a new route from where the player stood.
    int missed() const;

private:
    enum class Phase { Landing, Moving, Calling };

    void plan_route(PlanetScreen const& screen);
    // Walks towards x (px) on the floor the player stands on and stops within
    // the route's tolerance; true once it stands still there.
    bool settle(PlanetScreen const& screen, double x, unsigned int elapsed,
                Input::ButtonSet& buttons);
    Input::ButtonSet call_ship(PlanetScreen const& screen);
    void fail(std::string why);
    void explain_miss(PlanetScreen const& screen, SimulatedRoute::Step const& step) const;

    int wanted;
    bool whole_route;
    unsigned int seed;
    bool explaining;
    int count = 0;
    Phase phase = Phase::Landing;
    SimulatedRoute route;
    std::size_t next_step = 0;
    std::unique_ptr<MoveProgram::Follower> follower;
    unsigned int settling = 0;
    // Where the player stood as the current move began (px).
    double move_start = 0;
    // The body as the current move began, and the frames it has taken.
    Player start_body;
    std::vector<unsigned int> move_frames;
    // After a move, the place the route goes on from: the move may end
    // elsewhere on its floor, and the crystals are where the route says.
    bool arriving = false;
    SimulatedRoute::Place arrival;
    int call_frame = 0;
    int misses = 0;
    bool failed = false;
    std::string reason;
};
