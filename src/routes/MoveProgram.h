#pragma once

#include "actors/PlayerCommands.h"

#include <vector>

class Planet;
class Player;

// A move as a player makes it: the buttons to hold, by the time since the
// move began, from standing still. A run-up in `direction`, then a jump (or
// none: a walk off an edge), further presses of the jump button that fire the
// jetpack, and steering in the air; once the player stands again after
// leaving the ground every button is let go, and the move ends when the
// player stands still.
class MoveProgram {
public:
    // The jump button is let up this long before each boost, so that every
    // frame rate up to 25 Hz sees it up and the next press as a press.
    static constexpr int kReleaseGap = 40;  // ms
    // A move that has not ended by then does not count.
    static constexpr int kLongest = 12000;  // ms

    int direction = 0;  // -1 left, +1 right
    // Instead of the timed buttons: tap `direction` for one frame whenever
    // the player stands still, until it drops off an edge at a crawl, so
    // that it falls straight down whatever opens there, however narrow.
    bool creep = false;
    int run = 0;  // ms `direction` is held before anything else
    // Instead of `run`: `direction` is held until the feet are this far past
    // the middle of the column the move began in, and the rest of the
    // program is timed from then, so that the player takes off at one place
    // whatever the frame rate and wherever within the tolerance it began.
    int take_off = 0;   // px
    bool jump = false;  // whether the jump button goes down after the run
    int presses = 0;    // further presses, each firing a boost in the air
    int gap = 0;        // ms between presses
    int hold = 0;       // ms the button stays down after the last press
    int turn = 0;       // ms after the jump when steering changes
    int before = 0;     // direction held in the air until `turn`
    int after = 0;      // direction held from `turn` on

    struct Buttons {
        int direction = 0;
        bool jump = false;
    };

    // The buttons `t` ms after the move began (after the take-off point is
    // passed, with one), before the player lands.
    Buttons at(int t) const;
    // When the last button change of the program is due, from the same time.
    int length() const;

    // Follows a program frame by frame: ask `next` for the coming frame's
    // buttons, then step the frame.
    class Follower {
    public:
        explicit Follower(MoveProgram const& program);
        // The buttons for the coming frame of `elapsed` ms, given the player
        // as that frame starts.
        Buttons next(Player const& player, unsigned int elapsed);
        // Takes up a timed program (no creep, no take-off point) as it
        // would stand `time` ms in: whether the player has left the ground
        // and landed, and whether the jump button was down in the last frame
        // and the one before.
        void resume(int time, bool left, bool down, bool held, bool held_before);
        // Whether the move is over: the player stands still where it ends.
        bool done(Player const& player) const;
        // The commands for the buttons `next` just gave, after those of the
        // frame before.
        PlayerCommands::Buttons commands(Buttons const& buttons) const;

    private:
        MoveProgram const* program;
        int t = 0;
        // With a take-off point: where it is, and whether it has been passed.
        bool started = false;
        double take_off_x = 0;
        bool took_off = false;
        bool stuck = false;
        bool left_ground = false;
        bool landed = false;
        bool jump_held = false;
        bool was_held = false;
    };

    // Where a trial of a move ends.
    struct Outcome {
        bool stands = false;
        int column = 0;
        int row = 0;
        int boosts = 0;
    };

    // Flies the program on the planet's own physics from standing still at
    // (x, y), with frame times taken in turn from `frames` (repeating).
    // Boosts are fired freely and counted.
    Outcome fly(Planet const& planet, Player& scratch, double x, double y,
                std::vector<unsigned int> const& frames) const;
    // As above, but giving up (not standing) as soon as the player first
    // lands back on row `row` between columns `first` and `last` (wrapping
    // at the seam): a move that comes back to the floor it left goes nowhere.
    Outcome fly(Planet const& planet, Player& scratch, double x, double y,
                std::vector<unsigned int> const& frames, int row, int first, int last) const;

    // One frame of a flight as it began: the player's body, what the flight
    // had counted so far, and the buttons the frame was given. A flight's
    // record ends with the body after its last frame.
    struct Snapshot {
        double x = 0;
        double y = 0;
        double vx = 0;
        double vy = 0;
        bool grounded = false;
        bool ducking = false;
        int direction = 0;
        int facing = 0;
        int walk_timer = 0;
        int boosts = 0;
        int time = 0;
        bool landed = false;
        Buttons buttons;
    };
    using Record = std::vector<Snapshot>;
    // As the flight above, also writing its record into `record` (if any). With
    // `parent`, the record of another program's flight from the same start
    // at the same frames, the frames in which this program presses the same
    // buttons as that one are taken from it instead of flown again: the
    // physics is the same, so the answer is too.
    Outcome fly(Planet const& planet, Player& scratch, double x, double y,
                std::vector<unsigned int> const& frames, int row, int first, int last,
                Record const* parent, Record* record) const;
    // Whether the records of two flights of a program at the same frames, from
    // starts on one row `low` first, show that a flight from any start
    // between them goes alike: the same frames, buttons and boosts, and the
    // same ending, with the body between theirs.
    static bool alike(Record const& low, Record const& high);
    // The frames at a steady `frame` ms from the start in which two programs
    // press the same buttons, as long as neither has landed.
    static int shared_frames(MoveProgram const& one, MoveProgram const& other, unsigned int frame);

    // The standing place (column, row) of a player standing still at x on
    // the floor row `row`: the column under its middle, or the column its
    // feet still stand on when the middle is over an open one; false when none.
    static bool standing_column(Planet const& planet, double x, int row, int& column);
};
