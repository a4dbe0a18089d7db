#include "routes/MoveProgram.h"

#include "actors/Player.h"
#include "world/Planet.h"

#include <cmath>

namespace {

bool stand_open(Planet const& planet, int column, int row) {
    return row >= 0 && row < Planet::kRows && Planet::solid(planet.get_tile(column, row).value) &&
           !Planet::solid(planet.get_tile(column, row - 1).value) &&
           !Planet::solid(planet.get_tile(column, row - 2).value);
}

}  // namespace

MoveProgram::Buttons MoveProgram::at(int t) const {
    Buttons buttons;
    if (t < run) {
        buttons.direction = direction;
        return buttons;
    }
    if (!jump) return buttons;
    int const s = t - run;
    buttons.direction = s < turn ? before : after;
    int const last = presses * gap;
    if (s < last) {
        // Up for kReleaseGap before each further press.
        buttons.jump = s % gap < gap - kReleaseGap;
    } else {
        buttons.jump = s < last + hold;
    }
    return buttons;
}

int MoveProgram::length() const {
    if (creep) return kLongest;
    if (!jump) return run;
    return run + presses * gap + hold;
}

MoveProgram::Follower::Follower(MoveProgram const& program) : program(&program) {}

MoveProgram::Buttons MoveProgram::Follower::next(Player const& player, unsigned int elapsed) {
    if (!player.grounded) left_ground = true;
    if (player.grounded && left_ground) landed = true;
    bool const aiming = program->take_off > 0 && !took_off;
    if (aiming && !started) {
        started = true;
        int const tile = Planet::kTileSize;
        take_off_x = tile * std::floor(player.x / tile) + tile * 0.5 +
                     program->direction * program->take_off;
    } else if (aiming && player.grounded && player.vx == 0) {
        // Held against a wall short of the take-off point.
        stuck = true;
    }
    // Measured the short way round, across the seam too.
    double const width = Planet::kWidth;
    double const past = std::remainder(player.x - take_off_x, width);
    if (aiming && program->direction * past >= 0) {
        took_off = true;
        t = 0;
    }
    Buttons buttons;
    if (!landed && program->creep) {
        if (player.grounded && player.vx == 0) buttons.direction = program->direction;
    } else if (!landed && program->take_off > 0 && !took_off) {
        buttons.direction = program->direction;
    } else if (!landed) {
        buttons = program->at(t);
    }
    t += static_cast<int>(elapsed);
    was_held = jump_held;
    jump_held = buttons.jump;
    return buttons;
}

bool MoveProgram::Follower::done(Player const& player) const {
    bool const timed = program->take_off == 0 || took_off;
    bool const over = landed || stuck || (timed && t >= program->length() && !jump_held);
    return over && player.grounded && player.vx == 0;
}

PlayerCommands::Buttons MoveProgram::Follower::commands(Buttons const& buttons) const {
    PlayerCommands::Buttons commands;
    commands.left = buttons.direction < 0;
    commands.right = buttons.direction > 0;
    commands.jump_pressed = buttons.jump && !was_held;
    commands.jump_released = !buttons.jump && was_held;
    return commands;
}

MoveProgram::Outcome MoveProgram::fly(Planet const& planet, Player& scratch, double x, double y,
                                      std::vector<unsigned int> const& frames) const {
    return fly(planet, scratch, x, y, frames, -1, 0, -1);
}

MoveProgram::Outcome MoveProgram::fly(Planet const& planet, Player& scratch, double x, double y,
                                      std::vector<unsigned int> const& frames, int row, int first,
                                      int last) const {
    scratch.set_position(x, y);
    scratch.vx = 0;
    scratch.vy = 0;
    scratch.grounded = true;
    scratch.ducking = false;
    scratch.direction = 0;
    Outcome outcome;
    Follower follower(*this);
    int time = 0;
    bool landed = false;
    for (std::size_t i = 0; time < kLongest; ++i) {
        unsigned int const elapsed = frames[i % frames.size()];
        Buttons const buttons = follower.next(scratch, elapsed);
        if (PlayerCommands::apply(scratch, planet, follower.commands(buttons), true) ==
            PlayerCommands::Jet::Boosted) {
            ++outcome.boosts;
        }
        bool const flying = !scratch.grounded;
        scratch.move(planet, elapsed);
        PlayerCommands::wrap_seam(scratch);
        time += static_cast<int>(elapsed);
        if (flying && scratch.grounded && !landed) {
            landed = true;
            int column = 0;
            if (scratch.y == Planet::kTileSize * row &&
                standing_column(planet, scratch.x, row, column) &&
                ((column - first) & (Planet::kColumns - 1)) <=
                    ((last - first) & (Planet::kColumns - 1))) {
                return outcome;
            }
        }
        if (follower.done(scratch)) {
            outcome.row = static_cast<int>(std::lround(scratch.y / Planet::kTileSize));
            outcome.stands = scratch.y == Planet::kTileSize * outcome.row &&
                             standing_column(planet, scratch.x, outcome.row, outcome.column);
            return outcome;
        }
    }
    return outcome;
}

bool MoveProgram::standing_column(Planet const& planet, double x, int row, int& column) {
    int const tile = Planet::kTileSize;
    int const middle = static_cast<int>(std::floor(x / tile));
    int candidate = middle;
    if (!Planet::solid(planet.get_tile(middle, row).value)) {
        // The vertical box spans x - 4 .. x + 4.
        if (x - 4 < tile * middle) {
            candidate = middle - 1;
        } else if (x + 4 > tile * (middle + 1)) {
            candidate = middle + 1;
        }
    }
    if (!stand_open(planet, candidate, row)) return false;
    column = candidate & (Planet::kColumns - 1);
    return true;
}
