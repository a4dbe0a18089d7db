#pragma once

#include "FrameModel.h"

#include <vector>

// Finds the buttons that bring the player's body to stand on a given tile,
// by a best-first search over short spells of held buttons, each tried in
// the player's own physics.
class MoveSearch {
public:
    struct Limits {
        // Whether the jump button may be pressed on the ground.
        bool jumps = true;
        // The search keeps within `margin` columns of the way from
        // `from_column` to the target column.
        int from_column = 0;
        int margin = 3;
        int max_expansions = 60000;
    };

    struct Plan {
        bool found = false;
        std::vector<FrameModel::Controls> controls;
        // The body after each frame of `controls`.
        std::vector<FrameModel::Body> bodies;
        // How many spells of buttons the search tried.
        int expansions = 0;
    };

    explicit MoveSearch(FrameModel& model);

    // Buttons that make the body stand on the floor tile row `floor_row` with
    // its feet over tile column `column`, using at most `start.boosts` boosts.
    Plan find(FrameModel::Body const& start, int column, int floor_row, Limits const& limits);

    // Whether the body stands on that floor with its feet over that column.
    static bool stands_on(FrameModel::Body const& body, int column, int floor_row);

private:
    FrameModel& model;
};
