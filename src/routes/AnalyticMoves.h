#pragma once

#include "routes/Reachability.h"

#include <memory>
#include <vector>

class Planet;

// The moves the analytic route model allows out of one standing place, into
// a neighbouring column or, for a leap, over open columns: each bounded to
// work for every frame length up to the game's cap (see Reachability::Move).
class AnalyticMoves {
public:
    struct Step {
        int column = 0;
        int row = 0;
        Reachability::Move move = Reachability::Move::Walk;
        int boosts = 0;
    };

    explicit AnalyticMoves(Planet const& planet);
    ~AnalyticMoves();
    AnalyticMoves(AnalyticMoves const&) = delete;
    AnalyticMoves& operator=(AnalyticMoves const&) = delete;

    // Whether (column, row) is a standing place.
    bool standing(int column, int row) const;
    // Whether the tile is solid as the player's collisions see it: open sky
    // above the planet, rock below.
    bool solid(int column, int row) const;
    // Appends the moves out of standing place (column, row) to `out`.
    void from(int column, int row, std::vector<Step>& out) const;

private:
    struct Terrain;
    std::unique_ptr<Terrain const> terrain;
    double gravity;
};
