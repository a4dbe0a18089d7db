#include "routes/MoveProgram.h"

#include "actors/Player.h"
#include "routes/Place.h"
#include "world/Planet.h"

#include <algorithm>
#include <cmath>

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
    } else if (aiming && player.stands_still()) {
        // Held against a wall short of the take-off point.
        stuck = true;
    }
    if (aiming) {
        // Measured the short way round, across the seam too.
        double past = player.x - take_off_x;
        if (past > Planet::kWidth / 2) past -= Planet::kWidth;
        if (past < -Planet::kWidth / 2) past += Planet::kWidth;
        if (program->direction * past >= 0) {
            took_off = true;
            t = 0;
        }
    }
    Buttons buttons;
    if (!landed && program->creep) {
        if (player.stands_still()) buttons.direction = program->direction;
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

void MoveProgram::Follower::resume(int time, bool left, bool down, bool held, bool held_before) {
    t = time;
    left_ground = left;
    landed = down;
    jump_held = held;
    was_held = held_before;
}

bool MoveProgram::Follower::done(Player const& player) const {
    bool const timed = program->take_off == 0 || took_off;
    bool const over = landed || stuck || (timed && t >= program->length() && !jump_held);
    return over && player.stands_still();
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
    return fly(planet, scratch, x, y, frames, row, first, last, nullptr, nullptr);
}

namespace {

// The body's state, between a player and a snapshot either way: every field
// its physics reads.
template <typename From, typename To>
void copy_body(From const& from, To& to) {
    to.x = from.x;
    to.y = from.y;
    to.vx = from.vx;
    to.vy = from.vy;
    to.grounded = from.grounded;
    to.ducking = from.ducking;
    to.direction = from.direction;
    to.facing = from.facing;
    to.walk_timer = from.walk_timer;
}

void restore(Player& player, MoveProgram::Snapshot const& shot) { copy_body(shot, player); }

bool same(MoveProgram::Buttons const& one, MoveProgram::Buttons const& other) {
    return one.direction == other.direction && one.jump == other.jump;
}

}  // namespace

int MoveProgram::shared_frames(MoveProgram const& one, MoveProgram const& other,
                               unsigned int frame) {
    if (one.creep || other.creep || one.take_off > 0 || other.take_off > 0) return 0;
    int const end = std::min(one.length(), other.length());
    int n = 0;
    for (int t = 0; t <= end && t < kLongest; t += static_cast<int>(frame), ++n) {
        if (!same(one.at(t), other.at(t))) break;
    }
    return n;
}

MoveProgram::Outcome MoveProgram::fly(Planet const& planet, Player& scratch, double x, double y,
                                      std::vector<unsigned int> const& frames, int row, int first,
                                      int last, Record const* parent, Record* record) const {
    if (record != nullptr) record->clear();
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
    // Written in place: a snapshot built aside and copied in is read back
    // whole straight after its fields were stored one by one, which stalls.
    auto const keep = [&] {
        Snapshot& shot = record->emplace_back();
        copy_body(scratch, shot);
        shot.boosts = outcome.boosts;
        shot.time = time;
        shot.landed = landed;
        return &shot;
    };
    // The body after the last frame, with what the flight counted.
    auto const finish = [&] {
        if (record != nullptr) keep();
    };
    auto const ends = [&] {
        outcome.row = static_cast<int>(std::lround(scratch.y / Planet::kTileSize));
        outcome.stands = scratch.y == Planet::kTileSize * outcome.row &&
                         standing_column(planet, scratch.x, outcome.row, outcome.column);
        finish();
        return outcome;
    };
    auto const home = [&] {
        int column = 0;
        return scratch.y == Planet::kTileSize * row &&
               standing_column(planet, scratch.x, row, column) &&
               ((column - first) & (Planet::kColumns - 1)) <=
                   ((last - first) & (Planet::kColumns - 1));
    };
    std::size_t i = 0;
    if (parent != nullptr && !parent->empty() && !creep && take_off == 0) {
        // Along the parent's flight while this program presses what it
        // pressed: the record says where the body was, so only the buttons
        // are worked out, as the follower would from those bodies.
        bool left_ground = false;
        bool follower_landed = false;
        for (; i + 1 < parent->size(); ++i) {
            Snapshot const& before = (*parent)[i];
            bool const left = left_ground || !before.grounded;
            bool const down = follower_landed || (before.grounded && left);
            Buttons const buttons = down ? Buttons{} : at(before.time);
            if (!same(buttons, before.buttons)) break;
            left_ground = left;
            follower_landed = down;
            Snapshot const& after = (*parent)[i + 1];
            bool const lands = !before.grounded && after.grounded && !landed;
            bool const stops = (down || (after.time >= length() && !buttons.jump)) &&
                               after.grounded && after.vx == 0;
            if (!lands && !stops) continue;
            restore(scratch, after);
            outcome.boosts = after.boosts;
            time = after.time;
            if (record != nullptr) record->assign(parent->begin(), parent->begin() + i + 1);
            if (lands) {
                landed = true;
                if (home()) {
                    finish();
                    return outcome;
                }
            }
            if (stops) return ends();
        }
        if (record != nullptr) record->assign(parent->begin(), parent->begin() + i);
        follower.resume((*parent)[i].time, left_ground, follower_landed,
                        i > 0 && (*parent)[i - 1].buttons.jump,
                        i > 1 && (*parent)[i - 2].buttons.jump);
        Snapshot const& from = (*parent)[i];
        restore(scratch, from);
        outcome.boosts = from.boosts;
        time = from.time;
        landed = from.landed;
    }
    double const pull = planet.gravity();
    Player::SlideSpan slide;
    // The frame times in turn, without a division each frame.
    std::size_t slot = i % frames.size();
    for (; time < kLongest; ++i, slot = slot + 1 == frames.size() ? 0 : slot + 1) {
        unsigned int const elapsed = frames[slot];
        Snapshot* const shot = record != nullptr ? keep() : nullptr;
        Buttons const buttons = follower.next(scratch, elapsed);
        if (shot != nullptr) shot->buttons = buttons;
        if (PlayerCommands::apply(scratch, planet, follower.commands(buttons), true) ==
            PlayerCommands::Jet::Boosted) {
            ++outcome.boosts;
        }
        bool const flying = !scratch.grounded;
        // Sliding to a stop on a floor, nothing but friction acting: the
        // same frame without asking the planet, when the floor around shows
        // what it would answer.
        bool slid = false;
        if (scratch.grounded && scratch.direction == 0 && !scratch.ducking && scratch.vy == 0) {
            if (!slide.known || slide.y != scratch.y ||
                std::fabs(slide.x - scratch.x) >= Planet::kTileSize) {
                slide = scratch.slide_span(planet);
            }
            slid = scratch.slide(elapsed, pull, slide);
        }
        if (!slid) scratch.move(planet, elapsed, pull);
        PlayerCommands::wrap_seam(scratch);
        time += static_cast<int>(elapsed);
        if (flying && scratch.grounded && !landed) {
            landed = true;
            if (home()) {
                finish();
                return outcome;
            }
        }
        if (follower.done(scratch)) return ends();
    }
    finish();
    return outcome;
}

// Whether two flights of one program at the same frames, from starts `low`
// and `high` a little apart on one row, go alike: frame by frame the same
// buttons and the same body but for x, `high` ahead of `low` by less than
// half the feet's width, and ending in the same column. Then a flight from
// any start between them goes alike too, with x between theirs: the physics
// is x + vx * elapsed (rounding keeps that order) but where the planet's
// answer to a box decides, and the boxes between two of them less than half
// a box apart meet exactly the tiles one or the other meets. So the same
// answer to both is the answer between them.
bool MoveProgram::alike(MoveProgram::Record const& low, MoveProgram::Record const& high) {
    // Under half the feet's box: within it the column under either edge of
    // a box changes at most once.
    constexpr double kMostApart = Player::kFeetHalfWidth;  // px
    if (low.size() != high.size() || low.empty()) return false;
    auto const column = [](double x) { return std::floor(x / Planet::kTileSize); };
    if (column(low.front().x) != column(high.front().x) ||
        column(low.back().x) != column(high.back().x)) {
        return false;
    }
    // Every field the physics reads; facing and the walk timer only pick
    // the picture.
    for (std::size_t i = 0; i < low.size(); ++i) {
        MoveProgram::Snapshot const& one = low[i];
        MoveProgram::Snapshot const& other = high[i];
        double const apart = other.x - one.x;
        if (!(apart >= 0 && apart < kMostApart) || one.y != other.y || one.vx != other.vx ||
            std::signbit(one.vx) != std::signbit(other.vx) || one.vy != other.vy ||
            std::signbit(one.vy) != std::signbit(other.vy) || one.grounded != other.grounded ||
            one.ducking != other.ducking || one.direction != other.direction ||
            one.boosts != other.boosts || one.time != other.time || one.landed != other.landed ||
            one.buttons.direction != other.buttons.direction ||
            one.buttons.jump != other.buttons.jump) {
            return false;
        }
    }
    return true;
}

bool MoveProgram::standing_column(Planet const& planet, double x, int row, int& column) {
    int const tile = Planet::kTileSize;
    int const middle = static_cast<int>(std::floor(x / tile));
    int candidate = middle;
    if (!Planet::solid(planet.get_tile(middle, row).value)) {
        // The feet reach Player::kFeetHalfWidth each side of x.
        if (x - Player::kFeetHalfWidth < tile * middle) {
            candidate = middle - 1;
        } else if (x + Player::kFeetHalfWidth > tile * (middle + 1)) {
            candidate = middle + 1;
        }
    }
    if (!Place::standing(planet, candidate, row)) return false;
    column = candidate & (Planet::kColumns - 1);
    return true;
}
