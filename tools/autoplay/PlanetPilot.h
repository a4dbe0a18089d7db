#pragma once

#include "FrameModel.h"
#include "MoveRecipe.h"
#include "MoveSearch.h"
#include "actors/Reachability.h"
#include "input_audio/Input.h"

#include <vector>

class Audio;
class PlanetScreen;

// Steers the player across one planet with button states only: it waits for
// the landing, walks, jumps and boosts from stand to stand along a route,
// then calls the ship through the menu once the quota is met.
class PlanetPilot {
public:
    // Follows the route the screen worked out from where it drops the player.
    PlanetPilot(PlanetScreen const& screen, Audio& audio);

    Reachability const& reachability() const;
    int quota() const;

    // The buttons to hold during the coming frame.
    Input::ButtonSet next(PlanetScreen const& screen);
    // True once the pilot has no way left to meet the quota.
    bool stuck() const;
    std::string const& trouble() const;

private:
    enum class Phase { Landing, Moving, Calling, Done };

    Input::ButtonSet hold(FrameModel::Controls controls);
    void plan_route();
    bool plan_move(PlanetScreen const& screen);
    Input::ButtonSet call_ship(PlanetScreen const& screen);

    FrameModel model;
    MoveSearch search;
    MoveRecipe recipe;
    Reachability reach;
    int wanted;
    Phase phase = Phase::Landing;
    bool jump_held = false;
    // The route's steps, with runs of walks joined into one.
    std::vector<Reachability::Step> route;
    std::size_t next_stand = 0;
    MoveSearch::Plan plan;
    std::size_t plan_frame = 0;
    int call_frame = 0;
    int idle = 0;
    bool failed = false;
    std::string reason;
};
