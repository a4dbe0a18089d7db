#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

// What the moves of one planet's tiles were found to do, kept from one look
// for a crystal within reach to the next: for a standing place and a
// program, where it ended flown once and whether it held at every frame rate
// and start; and the answers a chart worked out ahead, with the crystals they
// were worked out for. Every entry is a pure function of the tiles (and those
// crystals), so an answer worked out with the atlas is the same however much
// it already holds; it is only quicker. Places are nodes (row * Planet::kColumns + column),
// programs their index among SimulatedRoute::programs, whose list for fewer boosts begins the list
// for more.
class MoveAtlas {
public:
    struct Trial {
        static constexpr int kUnflown = -2;
        static constexpr int kNowhere = -1;
        enum class Check : std::uint8_t { Unknown, Fails, Holds };

        // Boosts are counted up to this; a program presses for no more
        // than SimulatedRoute::kMaxBoosts, which is less.
        static constexpr int kMostCounted = 31;

        // The node it ended on flown once from the middle of the place, or
        // kNowhere: back on the floor it left, or not standing still. Every
        // node fits in 19 bits with a sign.
        int to : 19;
        unsigned int boosts : 5;  // fired flown once
        // Whether it ends on that floor at every frame rate and start, and
        // the most boosts it fires over all of them when it does.
        Check check : 2;
        unsigned int most : 5;

        // A whole planet's chart holds about two million: four bytes each.
        Trial() : to(kUnflown), boosts(0), check(Check::Unknown), most(0) {}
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

    // Whether a crystal is within reach from each floor a chart reached,
    // worked out ahead for the crystals lying on the planet then: a look from
    // such a floor reads its answer here (see CrystalSearch).
    struct Reach {
        static constexpr std::uint8_t kFar = 255;

        // A program from a place charted that ends on another floor, flown
        // once; floors by index, -1 for one beyond the chart.
        // A whole planet's chart holds about a million.
        struct Link {
            int from = 0;
            int to = 0;
            int node = 0;
            std::uint16_t program = 0;
            std::uint8_t power = 0;  // the least a look tries it with
        };

        int power = -1;  // the chart's; looks with more are not answered
        // By power: the crystals' standing places its answers were worked
        // out for, sorted.
        std::vector<std::vector<int>> crystals;
        std::vector<int> places;  // the standing places the chart reached
        // The floors those places lie on, by name: their index below.
        std::unordered_map<int, std::size_t> floors;
        // By the floor they leave: those out of floor f from first_out[f] to
        // first_out[f + 1].
        std::vector<Link> links;
        std::vector<std::size_t> first_out;
        // The links into each floor, by index: from in[first_in[f]] to
        // in[first_in[f + 1]].
        std::vector<std::size_t> first_in;
        std::vector<std::uint32_t> in;
        // For each floor and each power p up to the chart's (at index
        // floor * (power + 1) + p): the fewest boosts a chain of moves that
        // hold and that a look with p tries fires to a floor holding a
        // crystal, or kFar when more than p.
        std::vector<std::uint8_t> fewest;
        // The same, the floor holding a crystal that chain ends on, or -1.
        std::vector<int> toward;
        // For each floor, at least the boosts a chain of moves to a floor
        // the chart did not reach fires, or kFar when more than the power:
        // a chain that goes beyond costs no less.
        std::vector<std::uint8_t> beyond;
        // A floor offered to be settled by a link into a settled floor
        // (kNoLink: one holding a crystal), among the offers of one count of
        // boosts: those known to hold, and the others.
        static constexpr int kNoLink = -1;
        struct Offer {
            int floor = 0;
            int link = kNoLink;
        };
        struct Bucket {
            std::vector<Offer> sure;
            std::vector<Offer> unsure;
        };
        // By power: the offers still to take, by boosts; none once every
        // floor is settled. Until then, a floor with kFar may still be
        // settled.
        std::vector<std::vector<Bucket>> pending;
    };
    // The answers worked out ahead, if any.
    Reach const* reach() const;
    Reach* reach();
    void set_reach(Reach reach);
    // The looks then search again, as with no chart.
    void forget_reach();

private:
    std::unordered_map<int, std::vector<Trial>> trials;
    std::optional<Reach> answers;
    std::vector<int> floor_names;
};
