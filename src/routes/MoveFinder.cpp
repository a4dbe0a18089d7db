#include "routes/MoveFinder.h"

#include "engine/UniformInt.h"
#include "routes/FloorExtent.h"
#include "routes/MoveAtlas.h"
#include "world/Planet.h"
#include "world/TileGrid.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

namespace {

constexpr int kTile = Planet::kTileSize;

bool solid(Planet const& planet, int column, int row) {
    return Planet::solid(planet.get_tile(TileGrid::wrap(column), row).value);
}

// A flight a move must also survive besides the fixed frame patterns and the
// starts spaced across the tolerance.
struct Sample {
    std::vector<unsigned int> frames;
    double offset = 0;  // px from the middle of the column
    // For the mixes flown again from the moments that decide them (see
    // MoveFinder::holds): how many frames up to each such moment, in turn,
    // swap 16 and 17 ms.
    std::vector<int> swaps;
};

// 60 Hz as a display that keeps to neither 16 nor 17 ms gives it: the two
// mixed at random. No fixed pattern covers every mix, so a move must also
// hold on these samples of it, drawn once from an engine of their own with a
// fixed seed (the same on every machine), each long enough for the longest
// move. A move that fails on one mix in ten still passes all 48 with a
// chance of 0.9^48, under 1 %; one that fails on one in twenty, 9 %. The
// mixes start anywhere within half as much again as the tolerance: a mix
// moves where the player takes off and meets an edge as a start does (at
// top speed 0.14 px/ms, and a button change waits up to 16 ms for the next
// frame), so a move that a start near the end of the tolerance and a mix
// break together fails there more often. And each steady rate from starts
// between the spaced ones, where the frames meet an edge at a phase of their
// own.
constexpr int kMixedSamples = 48;
constexpr int kFineSamples = 4;
// The first mixes also flown again from each moment that decides them.
constexpr int kSwappedSamples = 32;
// Frames swapped up to a moment: 1 to 16 move the frames' edges there by up
// to that many ms, any phase of a 16 ms frame.
constexpr int kMostSwaps = 16;
constexpr int kSwapsPerSample = 16;
// How near the edge of its floor a move may end: as far as the tolerance.
constexpr double kEdgeMargin = SimulatedRoute::kTolerance;  // px

std::vector<Sample> const& samples() {
    // Never destroyed: a route worked out beside the frames may still be
    // reading it while the program exits.
    static auto const* const all = new std::vector<Sample>([] {
        std::mt19937 engine(20270102u);
        UniformInt const frame(16, 17);
        // Hundredths of a px across the tolerance, and across half as much
        // again for the mixes.
        int const reach = static_cast<int>(100 * SimulatedRoute::kTolerance);
        UniformInt const offset(-reach, reach);
        UniformInt const wide(-reach * 3 / 2, reach * 3 / 2);
        UniformInt const swaps(1, kMostSwaps);
        std::vector<Sample> drawn;
        for (int n = 0; n < kMixedSamples; ++n) {
            Sample sample;
            for (int t = 0; t < MoveProgram::kLongest; t += 16) {
                sample.frames.push_back(static_cast<unsigned int>(frame(engine)));
            }
            sample.offset = wide(engine) / 100.0;
            for (int k = 0; n < kSwappedSamples && k < kSwapsPerSample; ++k) {
                sample.swaps.push_back(swaps(engine));
            }
            drawn.push_back(sample);
        }
        for (unsigned int const steady : {4u, 7u, 16u, 17u, 33u}) {
            for (int n = 0; n < kFineSamples; ++n) {
                drawn.push_back(Sample{{steady}, offset(engine) / 100.0, {}});
            }
        }
        return drawn;
    }());
    return *all;
}

// Where a flight's outcome is decided: the frames in which the body takes
// off, lands, meets a wall or a ceiling, or the buttons change.
bool decisive(MoveProgram::Record const& record, std::size_t i) {
    MoveProgram::Snapshot const& before = record[i];
    MoveProgram::Snapshot const& after = record[i + 1];
    if (before.grounded != after.grounded) return true;
    if (!after.grounded && before.vx != 0 && after.vx == 0) return true;
    if (!after.grounded && before.vy < 0 && after.vy == 0) return true;
    return i > 0 && (before.buttons.direction != record[i - 1].buttons.direction ||
                     before.buttons.jump != record[i - 1].buttons.jump);
}

}  // namespace

MoveFinder::MoveFinder(Planet const& planet, MoveAtlas& atlas, int max_boosts)
    : planet(planet), atlas(atlas), family(SimulatedRoute::programs(planet.gravity(), max_boosts)) {
    double const rise = Player::kJumpVelocity * Player::kJumpVelocity / (2 * planet.gravity());
    jump_rows = static_cast<int>(std::ceil(rise / kTile)) + 2;
    for (int boosts = 0; boosts <= std::max(max_boosts, 0); ++boosts) {
        boost_rows.push_back(static_cast<int>(std::ceil((boosts + 1) * rise / kTile)) + 2);
    }
    unsigned int const frame = SimulatedRoute::frame_patterns()[0][0];
    parents.assign(family.size(), kNone);
    for (std::size_t j = 0; j < family.size(); ++j) {
        int most = 1;
        for (std::size_t i = 0; i < j; ++i) {
            if (family[i].direction != family[j].direction) continue;
            int const shared = MoveProgram::shared_frames(family[i], family[j], frame);
            if (shared > most) {
                most = shared;
                parents[j] = static_cast<int>(i);
            }
        }
    }
    parenting.assign(family.size(), 0);
    for (int const parent : parents) {
        if (parent != kNone) parenting[static_cast<std::size_t>(parent)] = 1;
    }
    records.resize(family.size());
    recorded.assign(family.size(), 0);
}

std::vector<MoveProgram> const& MoveFinder::programs() const { return family; }

int MoveFinder::floor(int column, int row) {
    int& known = atlas.floor_name(TileGrid::node(column, row));
    if (known == kNone) {
        Place const left = FloorExtent::of(planet, {column, row}).left;
        known = TileGrid::node(left.column, left.row);
    }
    return known;
}

SimulatedRoute::Move MoveFinder::kind_of(MoveProgram const& program, int boosts) {
    if (!program.jump) return SimulatedRoute::Move::Fall;
    if (boosts > 0) return SimulatedRoute::Move::Boost;
    return program.run > 0 || program.take_off > 0 ? SimulatedRoute::Move::Leap
                                                   : SimulatedRoute::Move::Jump;
}

// Whether anything but open floor lies ahead of a standing place, heading
// `d`: an edge or another floor within `span` columns, or rock up to
// `rows` rows above them. From an even floor under open air no move ends
// anywhere a walk does not, so no program is tried there.
bool MoveFinder::eventful(int column, int row, int d, int span, int rows) const {
    return clear_above(column, row, d, span, rows) <= rows;
}

// The lowest row of rock above the open floor ahead (as in `eventful`), up to
// `rows` (rows + 1 when there is none); 0 at an edge or another floor.
int MoveFinder::clear_above(int column, int row, int d, int span, int rows) const {
    for (int k = -1; k <= span; ++k) {
        if (!Place::standing(planet, column + d * k, row)) return 0;
    }
    int lowest = rows + 1;
    for (int k = -1; k <= span && lowest > 3; ++k) {
        int const c = column + d * k;
        for (int up = 3; up < lowest; ++up) {
            if (solid(planet, c, row - up)) {
                lowest = up;
                break;
            }
        }
    }
    return lowest;
}

int MoveFinder::boosting_power(int column, int row, int direction) const {
    int const rock = clear_above(column, row, direction, 8, boost_rows.back());
    int const most = static_cast<int>(boost_rows.size()) - 1;
    for (int boosts = 0; boosts <= most; ++boosts) {
        if (rock <= boost_rows[static_cast<std::size_t>(boosts)]) return boosts;
    }
    return most + 1;
}

// Flies a program once, at the first frame pattern from the middle of
// standing place (column, row): a move worth checking when it ends on
// another floor.
// The floor it leaves spans the columns from `left` to `right`, wrapping at
// the seam.
bool MoveFinder::try_move(std::size_t index, int column, int row, int left, int right, int budget,
                          Edge& edge) {
    MoveProgram const& program = family[index];
    auto const& patterns = SimulatedRoute::frame_patterns();
    int const parent = parents[index];
    MoveProgram::Record const* const shared =
        parent != kNone && recorded[static_cast<std::size_t>(parent)]
            ? &records[static_cast<std::size_t>(parent)]
            : nullptr;
    MoveProgram::Outcome const first =
        program.fly(planet, scratch, kTile * column + kTile * 0.5, kTile * row, patterns[0], row,
                    left, right, shared, parenting[index] ? &records[index] : nullptr);
    recorded[index] = parenting[index];
    if (!first.stands || first.boosts > budget) return false;
    if (floor(first.column, first.row) == floor(column, row)) return false;
    edge.to = TileGrid::node(first.column, first.row);
    edge.boosts = first.boosts;
    edge.program = program;
    edge.move = kind_of(program, first.boosts);
    return true;
}

bool MoveFinder::holds(MoveProgram const& program, int column, int row, int to, int budget,
                       int& boosts) {
    auto const& patterns = SimulatedRoute::frame_patterns();
    double const middle = kTile * column + kTile * 0.5;
    double const feet = kTile * row;
    int const target = floor(TileGrid::column(to), TileGrid::row(to));
    FloorExtent const extent =
        FloorExtent::of(planet, {TileGrid::column(target), TileGrid::row(target)});
    int const left = extent.left.column;
    int const span = extent.width;
    // The feet stand on the floor while they reach over it.
    edge_from = kTile * left - Player::kFeetHalfWidth;
    edge_span = span == Planet::kColumns ? 0 : kTile * span + 2.0 * Player::kFeetHalfWidth;
    pattern_flights.resize(patterns.size());
    for (Flights& flights : pattern_flights) flights.begin(program, pattern_starts());
    // Every flight must end on the floor, so their order only decides how
    // soon a move that fails is known to. From the middle at every rate
    // first: over whole routes, nine in ten moves that fail somewhere fail
    // there (most at 60 Hz), and trying those first halves the flights spent
    // on them. Then the other starts, rate by rate, the middle at 30 Hz
    // among them: the move was found flying there, but that flight did not
    // look at the edge margin.
    std::size_t const centre = pattern_starts().size() / 2;
    for (std::size_t k = 1; k < patterns.size(); ++k) {
        if (!flown(pattern_flights[k], centre, middle, feet, patterns[k], target, budget, boosts)) {
            return false;
        }
    }
    for (std::size_t k = 0; k < patterns.size(); ++k) {
        if (!starts_hold(pattern_flights[k], middle, feet, patterns[k], target, budget, boosts)) {
            return false;
        }
    }
    // A hop from a take-off point meets its ledge at a speed its start sets,
    // and at a steady rate a start a few hundredths of a px from the checked
    // ones can land elsewhere (seen 0.015 px wide at 240 Hz). So a hop is also
    // flown at each steady rate from starts 1/128 px apart across the whole
    // tolerance.
    if (program.take_off > 0) {
        for (unsigned int const rate : {4u, 7u, 16u, 17u, 33u}) {
            std::vector<unsigned int> const frames = {rate};
            hop_flights.begin(program, hop_starts());
            if (!starts_hold(hop_flights, middle, feet, frames, target, budget, boosts)) {
                return false;
            }
        }
    }
    for (Sample const& sample : samples()) {
        double const x = middle + sample.offset;
        bool const swapping = !sample.swaps.empty();
        if (sample.frames.size() == 1 && !swapping) {
            // A steady rate from between the spaced starts: known when a
            // pair of them bounds it (see MoveProgram::alike).
            auto const same = std::find(patterns.begin(), patterns.end(), sample.frames);
            if (same != patterns.end() &&
                pattern_flights[static_cast<std::size_t>(same - patterns.begin())].bounds(
                    sample.offset)) {
                continue;
            }
        }
        MoveProgram::Outcome const other =
            swapping
                ? program.fly(planet, scratch, x, feet, sample.frames, -1, 0, -1, nullptr, &base)
                : program.fly(planet, scratch, x, feet, sample.frames);
        if (!ends_on(other, target, budget, boosts)) return false;
        if (swapping &&
            !swaps_hold(program, x, feet, sample.frames, sample.swaps, target, budget, boosts)) {
            return false;
        }
    }
    return true;
}

// Whether a flight just flown (the body left in `scratch`) ends standing on
// floor `target` within the budget, and not within kEdgeMargin of where its
// feet would leave that floor: a landing that slides that near an edge goes
// over it on another mix of frames.
bool MoveFinder::ends_on(MoveProgram::Outcome const& outcome, int target, int budget, int& boosts) {
    if (!outcome.stands || floor(outcome.column, outcome.row) != target) return false;
    boosts = std::max(boosts, outcome.boosts);
    if (boosts > budget) return false;
    if (edge_span == 0) return true;
    double inside = std::fmod(scratch.x - edge_from, static_cast<double>(Planet::kWidth));
    if (inside < 0) inside += Planet::kWidth;
    return inside >= kEdgeMargin && inside <= edge_span - kEdgeMargin;
}

void MoveFinder::Flights::begin(MoveProgram const& move, std::vector<double> const& offsets) {
    program = &move;
    starts = &offsets;
    if (flights.size() < offsets.size()) flights.resize(offsets.size());
    for (One& one : flights) one.flown = false;
    bounded.clear();
}

bool MoveFinder::Flights::bounds(double offset) const {
    return std::any_of(bounded.begin(), bounded.end(), [&](std::pair<double, double> const& span) {
        return span.first <= offset && offset <= span.second;
    });
}

bool MoveFinder::flown(Flights& flights, std::size_t i, double middle, double feet,
                       std::vector<unsigned int> const& frames, int target, int budget,
                       int& boosts) {
    Flights::One& one = flights.flights[i];
    if (!one.flown) {
        MoveProgram::Outcome const outcome =
            flights.program->fly(planet, scratch, middle + (*flights.starts)[i], feet, frames, -1,
                                 0, -1, nullptr, &one.record);
        one.ends = ends_on(outcome, target, budget, boosts);
        one.flown = true;
    }
    return one.ends;
}

// Whether the flights from every start of `flights` end on the floor: a pair
// of starts whose flights go alike answers for every start between them, and
// a pair that does not is split at the start halfway between.
bool MoveFinder::starts_hold(Flights& flights, double middle, double feet,
                             std::vector<unsigned int> const& frames, int target, int budget,
                             int& boosts) {
    std::size_t const count = flights.starts->size();
    spans.assign(1, {0, count - 1});
    while (!spans.empty()) {
        auto const [low, high] = spans.back();
        spans.pop_back();
        if (!flown(flights, low, middle, feet, frames, target, budget, boosts) ||
            !flown(flights, high, middle, feet, frames, target, budget, boosts)) {
            return false;
        }
        if (high - low < 2) continue;
        if (MoveProgram::alike(flights.flights[low].record, flights.flights[high].record)) {
            flights.bounded.emplace_back((*flights.starts)[low], (*flights.starts)[high]);
            continue;
        }
        std::size_t const half = low + (high - low) / 2;
        spans.emplace_back(half, high);
        spans.emplace_back(low, half);
    }
    return true;
}

std::vector<double> const& MoveFinder::pattern_starts() {
    // Never destroyed: a route worked out beside the frames may still be
    // reading it while the program exits.
    static auto const* const all = new std::vector<double>([] {
        std::vector<double> starts;
        for (double dx = SimulatedRoute::kStartSpacing; dx <= SimulatedRoute::kTolerance;
             dx += SimulatedRoute::kStartSpacing) {
            starts.push_back(-dx);
            starts.push_back(dx);
        }
        starts.push_back(0);
        std::sort(starts.begin(), starts.end());
        return starts;
    }());
    return *all;
}

std::vector<double> const& MoveFinder::hop_starts() {
    static auto const* const all = new std::vector<double>([] {
        constexpr double kHopSpacing = 1.0 / 128;  // px
        std::vector<double> starts;
        for (double dx = -SimulatedRoute::kTolerance; dx <= SimulatedRoute::kTolerance;
             dx += kHopSpacing) {
            starts.push_back(dx);
        }
        return starts;
    }());
    return *all;
}

// A mix meets each moment that decides a move (see decisive) at a phase of
// its frames that the frames before it set: each 17 ms frame moves the later
// frames' edges on by a ms. So a mix's flight (its record in `base`) is
// flown again from each such moment with the frames up to it swapped
// between 16 and 17 ms, as many as the next of `swaps` in turn, taking the
// frames before them from the record: one more mix for each moment, that
// meets it at another phase, for little more than what follows it.
bool MoveFinder::swaps_hold(MoveProgram const& program, double x, double y,
                            std::vector<unsigned int> const& frames, std::vector<int> const& swaps,
                            int target, int budget, int& boosts) {
    shifted = frames;
    std::size_t turn = 0;
    for (std::size_t k = 0; k + 1 < base.size() && k < frames.size(); ++k) {
        if (!decisive(base, k)) continue;
        auto const count = static_cast<std::size_t>(swaps[turn++ % swaps.size()]);
        if (count > k + 1) continue;
        std::size_t const first = k + 1 - count;
        auto const swap = [&] {
            for (std::size_t j = first; j <= k; ++j) shifted[j] = shifted[j] == 16 ? 17 : 16;
        };
        swap();
        prefix.assign(base.begin(), base.begin() + static_cast<std::ptrdiff_t>(first) + 1);
        MoveProgram::Outcome const other =
            program.fly(planet, scratch, x, y, shifted, -1, 0, -1, &prefix, nullptr);
        swap();
        if (!ends_on(other, target, budget, boosts)) return false;
    }
    return true;
}

std::vector<MoveFinder::Edge> MoveFinder::moves_from(int column, int row, int budget,
                                                     bool remember) {
    bool const ahead[2] = {eventful(column, row, -1, 4, jump_rows),
                           eventful(column, row, 1, 4, jump_rows)};
    bool const above[2] = {eventful(column, row, -1, 8, boost_rows.back()),
                           eventful(column, row, 1, 8, boost_rows.back())};
    std::vector<Edge> moves;
    for (int const step : {-1, 1}) {
        if (Place::standing(planet, column + step, row)) {
            Edge walk;
            walk.to = TileGrid::node(column + step, row);
            walk.checked = true;
            moves.push_back(walk);
        }
    }
    FloorExtent const leaving = FloorExtent::of(planet, {column, row});
    std::fill(recorded.begin(), recorded.end(), 0);
    MoveAtlas::Trial* const known_here =
        remember ? atlas.place(TileGrid::node(column, row), family.size()) : nullptr;
    for (std::size_t index = 0; index < family.size(); ++index) {
        MoveProgram const& program = family[index];
        if (program.presses > budget) continue;
        int const side = program.direction > 0 ? 1 : 0;
        if (!(program.presses > 0 ? above[side] : ahead[side])) continue;
        // A creep only ends where the floor does.
        if (program.creep && Place::standing(planet, column + program.direction, row)) continue;
        Edge edge;
        if (known_here == nullptr) {
            if (!try_move(index, column, row, leaving.left.column, leaving.right(), budget, edge)) {
                continue;
            }
        } else {
            MoveAtlas::Trial& known = known_here[index];
            if (known.to == MoveAtlas::Trial::kUnflown) {
                known.to = MoveAtlas::Trial::kNowhere;
                if (try_move(index, column, row, leaving.left.column, leaving.right(),
                             std::numeric_limits<int>::max(), edge)) {
                    known.to = edge.to;
                    known.boosts = static_cast<unsigned int>(
                        std::min(edge.boosts, MoveAtlas::Trial::kMostCounted));
                }
            }
            if (known.to == MoveAtlas::Trial::kNowhere || known.boosts > budget) continue;
            edge.to = known.to;
            edge.boosts = known.boosts;
            edge.program = program;
            edge.move = kind_of(program, known.boosts);
        }
        edge.index = static_cast<int>(index);
        auto const same = std::find_if(moves.begin(), moves.end(), [&](Edge const& other) {
            return other.move != SimulatedRoute::Move::Walk && other.boosts == edge.boosts &&
                   floor(TileGrid::column(other.to), TileGrid::row(other.to)) ==
                       floor(TileGrid::column(edge.to), TileGrid::row(edge.to));
        });
        if (same == moves.end()) {
            moves.push_back(edge);
        } else {
            same->spares.push_back(Trial{edge.to, edge.index});
        }
    }
    return moves;
}
