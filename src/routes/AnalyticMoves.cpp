#include "routes/AnalyticMoves.h"

#include "actors/Player.h"
#include "actors/PlayerCommands.h"
#include "world/Planet.h"
#include "world/TileGrid.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

constexpr int kColumns = Planet::kColumns;
constexpr int kRows = Planet::kRows;
constexpr int kTile = Planet::kTileSize;
constexpr int kNodes = TileGrid::kNodes;
// Far above any row: the open run of a column that reaches the sky.
constexpr int kSky = -30000;

// The grid as the player's collisions see it: open sky above, rock below.
class Grid {
public:
    explicit Grid(Planet const& planet) : solid_(kNodes) {
        for (int row = 0; row < kRows; ++row) {
            for (int column = 0; column < kColumns; ++column) {
                solid_[TileGrid::node(column, row)] =
                    Planet::solid(planet.get_tile(column, row).value);
            }
        }
    }

    bool solid(int column, int row) const {
        if (row < 0) return false;
        if (row >= kRows) return true;
        return solid_[TileGrid::node(column, row)] != 0;
    }

    bool standing(int column, int row) const {
        return row < kRows && solid(column, row) && !solid(column, row - 1) &&
               !solid(column, row - 2);
    }

    // Whether the tile numbered `node` (on the planet) is solid.
    bool solid_node(int node) const { return solid_[node] != 0; }

private:
    std::vector<std::uint8_t> solid_;
};

// Per tile: for an open tile, the top row of its open run (kSky when the run
// reaches the sky) and the first solid row under it; for a solid tile, the
// top row of its solid run.
struct Runs {
    std::vector<std::int16_t> top;
    std::vector<std::int16_t> floor;

    explicit Runs(Grid const& grid) : top(kNodes), floor(kNodes) {
        for (int id = 0; id < kColumns; ++id) {
            top[id] = static_cast<std::int16_t>(grid.solid_node(id) ? 0 : kSky);
        }
        for (int id = kColumns; id < kNodes; ++id) {
            bool const here = grid.solid_node(id);
            top[id] = here == grid.solid_node(id - kColumns)
                          ? top[id - kColumns]
                          : static_cast<std::int16_t>(id / kColumns);
        }
        for (int id = kNodes - kColumns; id < kNodes; ++id) {
            floor[id] = static_cast<std::int16_t>(grid.solid_node(id) ? kRows - 1 : kRows);
        }
        for (int id = kNodes - kColumns - 1; id >= 0; --id) {
            floor[id] = grid.solid_node(id) ? static_cast<std::int16_t>(id / kColumns)
                                            : floor[id + kColumns];
        }
    }
};

// The player's motion, bounded for any frame lengths up to the longest, T.
//
// Rising: the upward speed after frames ending at time s is exactly
// u(s) = v - g s, and the height is v s - g sum(s_i t_i), where
// sum(s_i t_i) = s^2 / 2 + sum(t_i^2) / 2 lies between s^2 / 2 and
// s (s + T) / 2. So the height is at least L(s) = v s - g s (s + T) / 2 and
// at most v s - g s^2 / 2 <= v^2 / 2g, the highest any rise gets. The speed
// cap only slows falls, which keeps L a lower bound.
// Falling from rest, the distance fallen by time s is at most g s (s + T) / 2.
// Sideways from rest with the direction held, the speed after frames ending
// at s is exactly min(a s, vmax), so the distance covered lies between the
// integral of min(a s, vmax) and min(a s (s + T) / 2, vmax s).
// A boost fired on the first frame that starts with the player no longer
// rising, at s in [v/g, v/g + T], leaves it at least
// L(v/g + T) = v^2 / 2g - v T / 2 - g T^2 above where that rise began.
// Getting onto a ledge takes the feet above it (the side box ends 4 pixels
// above them) while the player moves 5 pixels sideways from rest, which takes
// sqrt(2 * 5 / a); the first and last frames of that stretch may be lost.
struct Motion {
    double g;
    double v = -Player::kJumpVelocity;
    double T = PlayerCommands::kLongestFrame;
    double a = Player::kAirAcceleration;
    double top = Player::kTopSpeed;
    double rise;
    double boost;
    double sideways = std::sqrt(2 * 5 / a) + 2 * T;

    explicit Motion(double gravity)
        : g(gravity), rise(v * v / (2 * g)), boost(v * v / (2 * g) - v * T / 2 - g * T * T) {}

    double low(double s) const { return v * s - g * s * (s + T) / 2; }
    // How long L(s) >= h lasts.
    double window(double h) const {
        double const b = v - g * T / 2;
        double const d = b * b - 2 * g * h;
        return d < 0 ? -1.0 : 2 * std::sqrt(d) / g;
    }
    // The least time a fall from rest takes to cover h.
    double fall(double h) const { return h <= 0 ? 0 : (-T + std::sqrt(T * T + 8 * h / g)) / 2; }
    // The latest time the height can still be at least h, on the way down.
    double last_above(double h) const {
        double const d = v * v - 2 * g * h;
        return d < 0 ? -1 : (v + std::sqrt(d)) / g + T;
    }
    // The earliest and latest times at which the distance covered sideways reaches x.
    double earliest(double x) const {
        if (x <= 0) return 0;
        return std::max((-T + std::sqrt(T * T + 8 * x / a)) / 2, x / top);
    }
    double latest(double x) const {
        if (x <= 0) return T;
        double const ramp = top / a;
        double const s = x <= a * ramp * ramp / 2 ? std::sqrt(2 * x / a)
                                                  : ramp + (x - a * ramp * ramp / 2) / top;
        return s + T;
    }
    double farthest(double s) const { return std::min(a * s * (s + T) / 2, top * s); }
    // Pixels above the floor that must be open for a rise with n boosts to
    // go unhindered.
    double headroom(int n) const { return (n + 1) * rise + 32 + 1; }
    // Whether a climb of k tiles with n boosts works between open columns.
    bool climbs(int k, int n) const {
        if (n > 0 && boost < Player::kJetpackHeight) return false;
        return window(kTile * k - n * boost) >= sideways;
    }
    // Whether a jump of k tiles without boosts works under a ceiling `gap`
    // pixels above the floor: a rise that meets it stops there and falls
    // back from at least gap - 32.
    bool climbs_under(int k, double gap) const {
        if (!climbs(k, 0)) return false;
        return rise <= gap - 28 || fall(gap - 32 - kTile * k) >= sideways;
    }
};

}  // namespace

struct AnalyticMoves::Terrain {
    Grid grid;
    Runs runs;

    explicit Terrain(Planet const& planet) : grid(planet), runs(grid) {}
};

AnalyticMoves::AnalyticMoves(Planet const& planet)
    : terrain(std::make_unique<Terrain const>(planet)), gravity(planet.gravity()) {}

AnalyticMoves::~AnalyticMoves() = default;

bool AnalyticMoves::standing(int column, int row) const {
    return terrain->grid.standing(column, row);
}

bool AnalyticMoves::solid(int column, int row) const { return terrain->grid.solid(column, row); }

void AnalyticMoves::from(int column, int row, std::vector<Step>& out) const {
    using Kind = Reachability::Move;
    Grid const& grid = terrain->grid;
    Runs const& runs = terrain->runs;
    double const g = gravity;
    Motion const motion(g);
    // The highest row the player's head may reach with n boosts from a floor.
    auto const top_row = [&](int from_row, int n) {
        return static_cast<int>(std::floor((kTile * from_row - motion.headroom(n)) / kTile));
    };
    // Whether a column is open from `top` down to `bottom`, both included.
    auto const open = [&](int at, int top, int bottom) {
        if (bottom < 0) return true;
        if (grid.solid(at, bottom)) return false;
        return runs.top[TileGrid::node(at, bottom)] <= top;
    };
    for (int step : {-1, 1}) {
        int const next = column + step;
        // Straight up, then over onto the highest floor of the next
        // column once the feet are above it. Without boosts a ceiling
        // over the player may stop the rise early.
        int const ceiling = row > 0 ? runs.top[TileGrid::node(column, row - 1)] : kSky;
        double const gap = kTile * (row - ceiling);
        for (int n = 0; n <= Reachability::kMaxBoosts; ++n) {
            double const high = n == 0 ? std::min(motion.rise, gap - 28) + 33 : motion.headroom(n);
            int const top = static_cast<int>(std::floor((kTile * row - high) / kTile));
            int const clear = std::max(top, 0);
            if (n > 0 && !open(column, top, row - 1)) break;
            if (grid.solid(next, clear)) continue;
            int const ledge = runs.floor[TileGrid::node(next, clear)];
            if (ledge >= row || !grid.standing(next, ledge)) continue;
            int const k = row - ledge;
            if (n == 0 ? motion.climbs_under(k, gap) : motion.climbs(k, n)) {
                out.push_back(
                    Step{TileGrid::wrap(next), ledge, n == 0 ? Kind::Jump : Kind::Boost, n});
                break;
            }
        }
        if (grid.solid(next, row - 1) || grid.solid(next, row - 2)) continue;
        if (grid.solid(next, row)) {
            out.push_back(Step{TileGrid::wrap(next), row, Kind::Walk, 0});
            continue;
        }
        if (int const floor = runs.floor[TileGrid::node(next, row)]; floor < kRows) {
            out.push_back(Step{TileGrid::wrap(next), floor, Kind::Fall, 0});
        }

        // Leaps over open columns, from rest at the edge: the player's
        // x within 4 pixels past the edge of its column.
        int const top = top_row(row, 0);
        int const clear = std::max(top, 0);
        if (!open(column, top, row - 1)) continue;
        // The lowest row down to which every column between is open.
        int between = kRows;
        for (int d = 2;; ++d) {
            int const target = column + step * d;
            // Only open columns lie between; stop at the first wall.
            if (!open(target - step, top, row - 1)) break;
            between = std::min(between, runs.floor[TileGrid::node(target - step, clear)] - 1);
            // Where the target column's boundary lies, past the edge; no
            // leap lasts until the fall speed cap.
            double const boundary = kTile * (d - 1);
            if (motion.earliest(boundary - 8 - motion.top * motion.T - 4) >
                (motion.v + Player::kTopFallSpeed) / g) {
                break;
            }
            int const floor = runs.floor[TileGrid::node(target, clear)];
            if (grid.solid(target, clear) || floor >= kRows || !grid.standing(target, floor) ||
                between < std::max(row, floor) - 1) {
                continue;
            }
            // From the side box touching the target column until the
            // vertical box is over it, the feet stay above its floor.
            double const rise = kTile * (row - floor);
            double const from = motion.earliest(boundary - 8 - motion.top * motion.T - 4);
            double const until = motion.latest(boundary - 3 + 1);
            if (motion.low(from) < rise || motion.low(until) < rise) continue;
            // It lands before the vertical box leaves the platform it
            // reaches, falling slower than the speed cap all the way.
            double const down = motion.last_above(rise);
            if (g * down - motion.v > Player::kTopFallSpeed) continue;
            double platform = kTile * d;
            for (int m = d + 1; m < d + kColumns / 2; ++m) {
                int const beyond = column + step * m;
                if (grid.solid(beyond, floor - 1) || grid.solid(beyond, floor - 2)) {
                    platform = kTile * kColumns;
                    break;
                }
                if (!grid.solid(beyond, floor) || !open(beyond, top, floor - 1)) break;
                platform += kTile;
            }
            if (4 + motion.farthest(down) >= platform - 1) continue;
            out.push_back(Step{TileGrid::wrap(target), floor, Kind::Leap, 0});
        }
    }
}
