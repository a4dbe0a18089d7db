#include "PlanetPilot.h"

#include "screens/PlanetScreen.h"
#include "world/Planet.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

char const* const kMoveNames[] = {"walk", "fall", "jump", "boost", "leap"};

// +1 for a step to the right, -1 to the left, 0 for none.
int heading(Reachability::Step const& step) {
    int const columns = Planet::kColumns;
    int const d = ((step.to.column - step.from.column) % columns + columns) % columns;
    return d == 0 ? 0 : (d < columns / 2 ? 1 : -1);
}

}  // namespace

PlanetPilot::PlanetPilot(PlanetScreen const& screen, Audio& audio)
    : model(screen.get_planet(), audio),
      search(model),
      recipe(model),
      reach(screen.get_route()),
      wanted(screen.get_quota()) {}

int PlanetPilot::quota() const { return wanted; }

Reachability const& PlanetPilot::reachability() const { return reach; }

bool PlanetPilot::stuck() const { return failed; }

std::string const& PlanetPilot::trouble() const { return reason; }

Input::ButtonSet PlanetPilot::hold(FrameModel::Controls controls) {
    Input::ButtonSet buttons;
    if (controls.direction < 0) buttons.insert(Input::Button::Left);
    if (controls.direction > 0) buttons.insert(Input::Button::Right);
    if (controls.jump) buttons.insert(Input::Button::A);
    jump_held = controls.jump;
    return buttons;
}

Input::ButtonSet PlanetPilot::next(PlanetScreen const& screen) {
    Player const& player = screen.get_player();
    switch (phase) {
    case Phase::Landing:
        if (!player.grounded || player.y < 0) return hold({});
        plan_route();
        phase = Phase::Moving;
        [[fallthrough]];
    case Phase::Moving: {
        if (screen.get_collected() >= wanted) {
            phase = Phase::Calling;
            call_frame = 0;
            return call_ship(screen);
        }
        bool const on_course =
            plan.found && plan_frame < plan.controls.size() &&
            (plan_frame == 0 || FrameModel::matches(plan.bodies[plan_frame - 1], player));
        if (!on_course && !plan_move(screen)) {
            // A crystal under the feet is taken on the frame after the move
            // ends: wait a few frames before giving up.
            failed = next_stand < route.size() || ++idle > 4;
            return hold({});
        }
        return hold(plan.controls[plan_frame++]);
    }
    case Phase::Calling:
        return call_ship(screen);
    case Phase::Done:
        break;
    }
    return hold({});
}

void PlanetPilot::plan_route() {
    route.clear();
    next_stand = 0;
    Reachability::Step first;
    first.from = reach.start();
    first.to = reach.start();
    route.push_back(first);
    for (Reachability::Step const& step : reach.steps()) {
        // A walk on from a walk the same way needs no stop in between: every
        // column of the way is crossed on the same floor.
        Reachability::Step const& last = route.back();
        if (step.move == Reachability::Move::Walk && route.size() > 1 &&
            last.move == Reachability::Move::Walk && step.from == last.to &&
            heading(step) == heading(last)) {
            route.back().to = step.to;
            continue;
        }
        route.push_back(step);
    }
}

bool PlanetPilot::plan_move(PlanetScreen const& screen) {
    Player const& player = screen.get_player();
    while (next_stand < route.size()) {
        Reachability::Step const& stand = route[next_stand];
        int const spent = screen.get_power() < PlanetScreen::kPower
                              ? PlanetScreen::kPower - screen.get_power()
                              : 0;
        // Boosts the route saved on earlier stands may help here; those it
        // keeps for later stands may not.
        int later = 0;
        for (std::size_t i = next_stand + 1; i < route.size(); ++i) later += route[i].boosts;
        int const allowed = std::max(Reachability::kMaxBoosts - spent - later, 0);
        FrameModel::Body const body = FrameModel::body_of(player, jump_held, allowed);
        if (plan.found && plan_frame >= plan.controls.size() &&
            MoveSearch::stands_on(body, stand.to.column, stand.to.row)) {
            ++next_stand;
            plan = MoveSearch::Plan();
            continue;
        }
        // The route's own way first; a search of the physics when it fails here.
        plan = MoveSearch::Plan();
        Reachability::Step way = stand;
        way.boosts = std::min(std::max(way.boosts, 0), allowed);
        for (int variant = 0; variant < MoveRecipe::kVariants && !plan.found; ++variant) {
            plan = recipe.follow(body, way, variant);
        }
        if (!plan.found) {
            MoveSearch::Limits limits;
            limits.jumps =
                stand.move != Reachability::Move::Walk && stand.move != Reachability::Move::Fall;
            limits.from_column = stand.from.column;
            plan = search.find(body, stand.to.column, stand.to.row, limits);
        }
        plan_frame = 0;
        if (!plan.found) {
            char text[160];
            std::snprintf(text, sizeof text,
                          "no %s from column %d to column %d row %d (player at %.1f, %.1f, "
                          "speed %.3f, %d boosts allowed)",
                          kMoveNames[static_cast<int>(stand.move)], stand.from.column,
                          stand.to.column, stand.to.row, player.x, player.y, player.vx, allowed);
            reason = text;
            return false;
        }
        if (!plan.controls.empty()) return true;
        ++next_stand;
    }
    reason = "route ended with " + std::to_string(screen.get_collected()) + " of " +
             std::to_string(wanted) + " crystals";
    return false;
}

Input::ButtonSet PlanetPilot::call_ship(PlanetScreen const& screen) {
    // Open the menu, move to "Return to ship" and choose it, one button at a time.
    int const frame = call_frame++;
    if (frame == 6 && screen.get_state() == PlanetScreen::Exploring) {
        failed = true;
        reason = "the ship refused the call";
    }
    switch (frame) {
    case 1:
    case 5:
        jump_held = false;
        return {Input::Button::Start};
    case 3:
        jump_held = false;
        return {Input::Button::Down};
    default:
        return hold({});
    }
}
