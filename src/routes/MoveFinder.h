#pragma once

#include "actors/Player.h"
#include "routes/MoveProgram.h"
#include "routes/SimulatedRoute.h"

#include <cstddef>
#include <utility>
#include <vector>

class MoveAtlas;
class Planet;

// The moves out of standing places on one planet that the simulated route
// and the look for a crystal within reach are made of: every program of the
// family flown once from the middle of a place, grouped by the floor it ends
// on, and checked at every frame rate and start when a route takes it.
// Places are nodes (see TileGrid); a floor is named by the node of its
// leftmost place, and those names are kept in the atlas.
class MoveFinder {
public:
    static constexpr int kNone = -1;

    // A program, by its index in the family, and the node it ended on
    // flown once.
    struct Trial {
        int to = kNone;
        int index = kNone;
    };

    // A walk to the place beside, or a move to another floor.
    struct Edge {
        int to = kNone;
        SimulatedRoute::Move move = SimulatedRoute::Move::Walk;
        int boosts = 0;
        MoveProgram program;
        int index = kNone;  // of the program in the family
        // Whether the move has been flown at every frame rate and start, and
        // whether it failed there.
        bool checked = false;
        bool failed = false;
        // Other programs from the same place that ended on the same floor
        // firing as many boosts, flown once: tried in turn if this one fails.
        std::vector<Trial> spares;
    };

    // The family of SimulatedRoute::programs for at most `max_boosts` boosts.
    MoveFinder(Planet const& planet, MoveAtlas& atlas, int max_boosts);

    std::vector<MoveProgram> const& programs() const;

    // The floor of a standing place.
    int floor(int column, int row);

    // The moves out of standing place (column, row) with `budget` boosts
    // left: walks to the places beside it, and every program worth trying
    // there that ends on another floor within the budget when flown once,
    // one move for each floor and count of boosts with the other programs
    // that end there as its spares. The moves end at nodes. With `remember`,
    // each program's flight is looked up in the atlas and kept there.
    std::vector<Edge> moves_from(int column, int row, int budget, bool remember);

    // Whether a program flown from standing place (column, row) ends on the
    // floor of node `to` at every frame pattern and from every start within
    // the tolerance, and on fixed samples of frames mixed at random (16 and
    // 17 ms) from starts drawn across half as much again as the tolerance,
    // some of them flown again with the frames up to each moment that
    // decides them (take-off, landing, a wall or ceiling met, a button
    // change) swapped between 16 and 17 ms, and of steady 4, 7, 16, 17 and
    // 33 ms frames from starts drawn across it; never ending within the
    // tolerance of where the feet leave that floor, and firing at most
    // `budget` boosts. On success `boosts` is the most it fires on any of
    // them. Two starts whose flights go alike (see MoveProgram::alike) answer
    // for the starts between them, which are not flown.
    bool holds(MoveProgram const& program, int column, int row, int to, int budget, int& boosts);

    static SimulatedRoute::Move kind_of(MoveProgram const& program, int boosts);

    // The fewest boosts a finder may fire for moves_from to try the programs
    // that press for boosts from standing place (column, row) heading
    // `direction`; more than this finder's when it never would.
    int boosting_power(int column, int row, int direction) const;

private:
    bool eventful(int column, int row, int d, int span, int rows) const;
    int clear_above(int column, int row, int d, int span, int rows) const;
    bool try_move(std::size_t index, int column, int row, int left, int right, int budget,
                  Edge& edge);
    bool ends_on(MoveProgram::Outcome const& outcome, int target, int budget, int& boosts);
    // One program's flights at one frame pattern from a row of starts (px
    // from the middle of the column, ascending), each flown when a check
    // first needs it, and the spans of starts found to go alike (see
    // MoveProgram::alike).
    struct Flights {
        struct One {
            bool flown = false;
            bool ends = false;
            MoveProgram::Record record;
        };
        MoveProgram const* program = nullptr;
        std::vector<double> const* starts = nullptr;
        std::vector<One> flights;
        std::vector<std::pair<double, double>> bounded;

        void begin(MoveProgram const& move, std::vector<double> const& offsets);
        // Whether a start lies in a span found to go alike.
        bool bounds(double offset) const;
    };
    bool flown(Flights& flights, std::size_t i, double middle, double feet,
               std::vector<unsigned int> const& frames, int target, int budget, int& boosts);
    bool starts_hold(Flights& flights, double middle, double feet,
                     std::vector<unsigned int> const& frames, int target, int budget, int& boosts);
    // The starts every pattern is flown from, kStartSpacing apart across the
    // tolerance, and those of a hop's steady rates.
    static std::vector<double> const& pattern_starts();
    static std::vector<double> const& hop_starts();
    bool swaps_hold(MoveProgram const& program, double x, double y,
                    std::vector<unsigned int> const& frames, std::vector<int> const& swaps,
                    int target, int budget, int& boosts);

    Planet const& planet;
    MoveAtlas& atlas;
    std::vector<MoveProgram> family;
    // For each program, the earlier one of the family whose flight at 30 Hz
    // presses the same buttons longest (kNone when none shares two frames),
    // whether it is one, and the records of this place's flights so far, by
    // program.
    std::vector<int> parents;
    std::vector<char> parenting;
    std::vector<MoveProgram::Record> records;
    std::vector<char> recorded;
    // Rows above a standing place that can matter to its moves: a full
    // jump's rise and two for the body, and the same with each count of
    // boosts up to this finder's.
    int jump_rows = 0;
    std::vector<int> boost_rows;
    Player scratch;
    // A flight's frames and record, and its frames with some swapped between
    // 16 and 17 ms and the record up to them (see holds).
    std::vector<unsigned int> shifted;
    // The floor a move is checked against: where the feet leave it on the
    // left (px) and how far it reaches from there (0: round the planet).
    double edge_from = 0;
    double edge_span = 0;
    MoveProgram::Record base;
    MoveProgram::Record prefix;
    // A check's flights at each frame pattern and at a hop's steady rates,
    // kept from check to check so that their records keep their memory, and
    // the spans of starts starts_hold has still to settle.
    std::vector<Flights> pattern_flights;
    Flights hop_flights;
    std::vector<std::pair<std::size_t, std::size_t>> spans;
};
