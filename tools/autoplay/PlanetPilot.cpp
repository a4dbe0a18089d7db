#include "PlanetPilot.h"

#include "screens/PlanetScreen.h"

#include <algorithm>
#include <string>

PlanetPilot::PlanetPilot(PlanetScreen const& screen, Audio& audio)
    : model(screen.get_planet(), audio),
      search(model),
      reach(screen.get_planet()),
      wanted(std::min(screen.get_game_state().required_crystals(), reach.count())) {}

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
            failed = true;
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
    Reachability::Place const start = reach.start();
    route.push_back({start.column, start.row, Reachability::Move::Walk, 0});
    for (Reachability::Step const& step : reach.steps()) {
        // A walk on from a walk needs no stop in between: every column of
        // the way is crossed on the same floor.
        if (step.move == Reachability::Move::Walk && route.size() > 1 &&
            route.back().move == Reachability::Move::Walk) {
            route.back().column = step.to.column;
            continue;
        }
        route.push_back({step.to.column, step.to.row, step.move, step.boosts});
    }
}

bool PlanetPilot::plan_move(PlanetScreen const& screen) {
    Player const& player = screen.get_player();
    while (next_stand < route.size()) {
        Stand const& stand = route[next_stand];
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
            MoveSearch::stands_on(body, stand.column, stand.floor_row)) {
            ++next_stand;
            plan = MoveSearch::Plan();
            continue;
        }
        MoveSearch::Limits limits;
        limits.jumps =
            stand.move == Reachability::Move::Jump || stand.move == Reachability::Move::Boost;
        plan = search.find(body, stand.column, stand.floor_row, limits);
        plan_frame = 0;
        if (!plan.found) {
            reason = "no move to column " + std::to_string(stand.column) + " row " +
                     std::to_string(stand.floor_row);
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
