#include "MoveSearch.h"

#include "world/Planet.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <queue>
#include <unordered_map>

namespace {

// Buttons are held for this many frames at a time: fine enough to land on a
// single tile, coarse enough to keep the search small.
constexpr int kSpell = 2;
// Costs are in frames; a boost costs this much more, so that the search
// spends one only where walking and jumping cannot do.
constexpr double kBoostCost = 20;
// The search trades a longer route for a faster answer.
constexpr double kGreed = 2.0;
constexpr double kTopSpeed = Player::kTopSpeed;
constexpr double kTopRise = -Player::kJumpVelocity;
constexpr double kCutSpeed = Player::kJumpCut;

struct Node {
    FrameModel::Body body;
    FrameModel::Controls controls;
    int parent;
    int frames;
    double cost;
};

double wrapped(double dx) {
    while (dx > Planet::kWidth / 2) dx -= Planet::kWidth;
    while (dx < -Planet::kWidth / 2) dx += Planet::kWidth;
    return dx;
}

// About the frames still needed: the horizontal way at top speed, and the
// vertical way as a throw under gravity, for a body lands only while
// falling. A jump can be cut short, which lands soonest; a body that cannot
// rise high enough must boost, and takes at least the throw from its top.
double estimate(FrameModel::Body const& body, double tx, double ty, double gravity) {
    double const dx = std::max(std::fabs(wrapped(tx - body.x)) - 7, 0.0);
    double const across = dx / kTopSpeed;
    double const dy = ty - body.y;
    auto const landing = [&](double vy) {
        double const reach = vy * vy + 2 * gravity * dy;
        if (dy < 0 && (vy >= 0 || reach < 0)) return -1.0;
        return (-vy + std::sqrt(std::max(reach, 0.0))) / gravity;
    };
    double vy = body.vy;
    double down = -1;
    if (body.grounded) {
        vy = 0;
        down = dy >= 0 ? landing(0) : landing(kCutSpeed);
        if (down < 0) down = landing(-kTopRise);
        if (down < 0) vy = -kTopRise;
    } else {
        if (body.jump_held && vy < kCutSpeed) down = landing(kCutSpeed);
        if (down < 0) down = landing(vy);
    }
    if (down < 0) {
        double const top = body.y - (vy < 0 ? vy * vy / (2 * gravity) : 0);
        down = std::max(-vy, 0.0) / gravity + std::sqrt(2 * std::max(top - ty, 0.0) / gravity);
    }
    return std::max(across, down) / FrameModel::kFrame;
}

// Bodies this close behave alike for the search; in the air, where small
// differences die out, closer still counts as the same.
std::uint64_t key_of(FrameModel::Body const& body) {
    double const fine = body.grounded ? 0.25 : 1;
    auto const q = [](double value, double step) {
        return static_cast<std::uint64_t>(static_cast<std::int64_t>(std::floor(value / step)));
    };
    std::uint64_t key = q(body.x, fine) & 0xFFFFF;
    key = key << 14 | (q(body.y + 4096, 1) & 0x3FFF);
    key = key << 9 | (q(body.vx, 0.004 * fine) & 0x1FF);
    key = key << 8 | (q(body.vy, 0.01) & 0xFF);
    key = key << 4 | (static_cast<std::uint64_t>(body.boosts) & 0xF);
    key = key << 1 | (body.grounded ? 1u : 0u);
    key = key << 1 | (body.jump_held ? 1u : 0u);
    return key;
}

// In the air the button matters only to cut a fast rise short or, pressed at
// the top of the rise, to fire a boost; every other way of holding it is the
// same move as letting it go.
bool useful_in_air(FrameModel::Body const& body, bool jump) {
    if (body.jump_held && body.vy < kCutSpeed) return true;
    if (jump && !body.jump_held) return body.boosts > 0 && body.vy >= 0;
    return !jump;
}

}  // namespace

MoveSearch::MoveSearch(FrameModel& model) : model(model) {}

bool MoveSearch::stands_on(FrameModel::Body const& body, int column, int floor_row) {
    if (!body.grounded || std::fabs(body.y - floor_row * Planet::kTileSize) > 0.5) return false;
    double const left = column * Planet::kTileSize;
    double const dx = wrapped(body.x - left);
    return dx >= 1 && dx <= Planet::kTileSize - 1;
}

MoveSearch::Plan MoveSearch::find(FrameModel::Body const& start, int column, int floor_row,
                                  Limits const& limits) {
    double const tx = (column + 0.5) * Planet::kTileSize;
    double const ty = floor_row * Planet::kTileSize;
    double const gravity = model.gravity();
    std::vector<Node> nodes;
    nodes.push_back({start, {}, -1, 0, 0});
    using Entry = std::pair<double, int>;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> open;
    open.push({kGreed * estimate(start, tx, ty, gravity), 0});
    std::unordered_map<std::uint64_t, double> best;
    best[key_of(start)] = 0;

    // The way runs from `from_column` to `column` the short way round the planet.
    double const way_start = (limits.from_column + 0.5) * Planet::kTileSize;
    double const way = wrapped(tx - way_start);
    double const slack = (limits.margin + 0.5) * Planet::kTileSize;
    auto const near_way = [&](double x) {
        double const along = wrapped(x - way_start);
        double const low = std::min(0.0, way) - slack;
        double const high = std::max(0.0, way) + slack;
        return along >= low && along <= high;
    };

    int goal = stands_on(start, column, floor_row) ? 0 : -1;
    int expansions = 0;
    while (goal < 0 && !open.empty() && expansions < limits.max_expansions) {
        int const index = open.top().second;
        open.pop();
        ++expansions;
        Node const from = nodes[static_cast<std::size_t>(index)];
        for (int direction = -1; direction <= 1 && goal < 0; ++direction) {
            for (int jump = 0; jump <= 1 && goal < 0; ++jump) {
                FrameModel::Controls const controls{direction, jump == 1};
                if (controls.jump && !from.body.jump_held && from.body.grounded && !limits.jumps)
                    continue;
                if (!from.body.grounded && !useful_in_air(from.body, controls.jump)) continue;
                FrameModel::Body body = from.body;
                bool allowed = true;
                bool reached = false;
                for (int f = 0; f < kSpell && allowed && !reached; ++f) {
                    allowed = model.step(body, controls);
                    reached = allowed && stands_on(body, column, floor_row);
                }
                if (!allowed || !near_way(body.x)) continue;
                double const cost =
                    from.cost + kSpell + kBoostCost * (from.body.boosts - body.boosts);
                std::uint64_t const key = key_of(body);
                auto const seen = best.find(key);
                if (!reached && seen != best.end() && seen->second <= cost) continue;
                best[key] = cost;
                nodes.push_back({body, controls, index, from.frames + kSpell, cost});
                int const added = static_cast<int>(nodes.size()) - 1;
                if (reached) {
                    goal = added;
                } else {
                    open.push({cost + kGreed * estimate(body, tx, ty, gravity), added});
                }
            }
        }
    }

    Plan plan;
    plan.expansions = expansions;
    if (goal < 0) return plan;
    plan.found = true;
    std::vector<int> chain;
    for (int at = goal; at > 0; at = nodes[static_cast<std::size_t>(at)].parent) {
        chain.push_back(at);
    }
    FrameModel::Body body = start;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        FrameModel::Controls const controls = nodes[static_cast<std::size_t>(*it)].controls;
        for (int f = 0; f < kSpell; ++f) {
            model.step(body, controls);
            plan.controls.push_back(controls);
            plan.bodies.push_back(body);
            if (stands_on(body, column, floor_row)) break;
        }
    }
    return plan;
}
