#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

// What the moves of one planet's tiles were found to do, kept from one look
// for a crystal within reach to the next: for a standing place and a
// program, where it ended flown once and whether it held at every frame rate
// and start. Every entry is a pure function of the tiles, so an answer worked
// out with the atlas is the same however much it already holds; it is only
// quicker. Places are nodes (row * Planet::kColumns + column), programs their
// index among SimulatedRoute::programs, whose list for fewer boosts begins
// the list for more.
class MoveAtlas {
public:
    struct Trial {
        static constexpr int kUnflown = -2;
        static constexpr int kNowhere = -1;
        enum class Check : std::uint8_t { Unknown, Fails, Holds };

        // The node it ended on flown once from the middle of the place, or
        // kNowhere: back on the floor it left, or not standing still.
        int to = kUnflown;
        std::uint8_t boosts = 0;  // fired flown once
        // Whether it ends on that floor at every frame rate and start, and
        // the most boosts it fires over all of them when it does.
        Check check = Check::Unknown;
        std::uint8_t most = 0;
    };

    // The trial of a program from a place; a new one is unflown.
    Trial& trial(int node, int program);
    // The trials of the first `programs` programs from a place, in order;
    // good until the atlas next grows.
    Trial* place(int node, std::size_t programs);
    // The name of the floor a standing place lies on (the node of its
    // leftmost place), -1 until known.
    int& floor_name(int node);
    // The places with a trial.
    std::size_t places() const;

    // A move from a floor that holds, fires no boost and presses nothing but
    // the jump: the first of a chain toward a crystal.
    struct Lead {
        int node = -1;     // the place it leaves
        int program = -1;  // its index
        int to = -1;       // the floor it ends on
    };
    // The lead from a floor (by its name), if charted.
    Lead const* lead(int floor) const;
    void set_lead(int floor, Lead const& lead);

private:
    std::unordered_map<int, std::vector<Trial>> trials;
    std::unordered_map<int, Lead> leads;
    std::vector<int> floor_names;
};
