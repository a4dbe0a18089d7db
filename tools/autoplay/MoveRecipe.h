#pragma once

#include "FrameModel.h"
#include "MoveSearch.h"
#include "actors/Reachability.h"

// The way the route means each of its moves to be made, played as a
// closed loop on the body's state: creep off ledges, jump from the middle of
// a column, boost at the top of each rise, steer over the target column and
// brake there. Tried in the player's own physics before it is used.
class MoveRecipe {
public:
    explicit MoveRecipe(FrameModel& model);

    // Ways of making a move: the route's own first, then looser ones that
    // steer towards the target all through the flight, or creep slower.
    static constexpr int kVariants = 3;

    // The buttons that make `step` from `start` in the given way and end
    // standing on `step.to`, or a plan that is not found.
    MoveSearch::Plan follow(FrameModel::Body const& start, Reachability::Step const& step,
                            int variant);

private:
    FrameModel& model;
};
