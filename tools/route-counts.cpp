// Prints how many crystals the route the planet screen sets its quota by
// (SimulatedRoute, worked out over the whole planet; about a second a planet)
// counts on a range of planet seeds from where the player lands, one line a
// seed, then their distribution.
// Usage: route-counts [--helpers N] [FIRST LAST]   (default 1 200)
#include "engine/UnsignedNumber.h"
#include "routes/SimulatedRoute.h"
#include "world/Planet.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

// Reads the options, works out one route after another while printing a line for each, and keeps
// only the crystal counts for the summary at the end. Bad arguments end the run with status 2
// before any planet is built.
int main(int argc, char** argv) {
    char const* const name = argc > 0 ? argv[0] : "route-counts";
    std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    if (args.size() == 1 && args[0] == "--help") {
        std::printf(
            "usage: %s [--helpers N] [FIRST LAST]\n"
            "  the crystals the quota's route counts on planet seeds FIRST to LAST\n"
            "  (default 1 200), one line a seed, then their distribution\n"
            "  --helpers N  threads beside the main one that fly the moves too\n"
            "               (0 to 15, default 0): the same routes, sooner\n",
            name);
        return 0;
    }
    std::uint64_t helpers = 0;
    // Taken only as the first argument. Anywhere else, or without a value, it falls through to the
    // range check below and gets the usage line.
    if (args.size() >= 2 && args[0] == "--helpers") {
        // An empty string means the number was read; otherwise it holds the reason to print.
        std::string const why = parse_unsigned(args[1], 0, 15, helpers);
        if (!why.empty()) {
            std::fprintf(stderr, "%s: --helpers %s\n", name, why.c_str());
            return 2;
        }
        // Leaves only the range, so the check below can go by the number of arguments.
        args.erase(args.begin(), args.begin() + 2);
    }
    std::uint64_t first = 1;
    std::uint64_t last = 200;
    // Either no range or both ends: a lone FIRST is refused.
    bool const read = args.empty() ||
                      (args.size() == 2 && parse_unsigned(args[0], 0, UINT32_MAX, first).empty() &&
                       parse_unsigned(args[1], 0, UINT32_MAX, last).empty());
    // The order matters: the difference is unsigned and would wrap if last were below first.
    // Passing also means at least one seed runs, which the summary needs for front(), back() and
    // its division.
    if (!read || last < first || last - first > 100000) {
        std::fprintf(stderr, "usage: %s [--helpers N] [FIRST LAST]\n", name);
        return 2;
    }
    SimulatedRoute::Limits limits;
    limits.helpers = static_cast<int>(helpers);
    std::vector<int> counts;
    // The 64-bit counter lets last be UINT32_MAX: a 32-bit one would wrap to 0 and never end the
    // loop.
    for (std::uint64_t seed = first; seed <= last; ++seed) {
        Planet const planet(static_cast<unsigned int>(seed), Planet::kBuilt);
        // Started after the planet is built, so ms covers finding the landing place and the route
        // only.
        auto const start = std::chrono::steady_clock::now();
        SimulatedRoute const route(planet, Place::landing_place(planet), limits);
        double const ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
        counts.push_back(route.count());
        std::printf("seed %lu gravity %.6f reachable_crystals %d boosts %d steps %zu ms %.0f\n",
                    static_cast<unsigned long>(seed), planet.gravity(), route.count(),
                    route.boosts(), route.steps().size(), ms);
        // Shows each line as its seed finishes, even when the output goes to a pipe or file.
        std::fflush(stdout);
    }
    std::vector<int> sorted = counts;
    std::sort(sorted.begin(), sorted.end());
    // Cuts the index down to a whole number, without interpolating: with 200 seeds the median is
    // at 0.5 * 199 = 99.5, so sorted[99], the lower of the middle two.
    auto const at = [&](double q) {
        return sorted[static_cast<std::size_t>(q * static_cast<double>(sorted.size() - 1))];
    };
    // Percentage of planets with at least ask crystals: 50 of 200 gives 25.
    auto const share = [&](int ask) {
        auto const n = std::count_if(counts.begin(), counts.end(), [&](int c) { return c >= ask; });
        return 100.0 * static_cast<double>(n) / static_cast<double>(counts.size());
    };
    std::printf("reachable_crystals: planets %zu min %d p25 %d median %d p75 %d max %d\n",
                counts.size(), sorted.front(), at(0.25), at(0.5), at(0.75), sorted.back());
    std::printf(
        "reachable_crystals: at least 12 on %.0f%%, 17 on %.0f%%, 25 on %.0f%%, 35 on "
        "%.0f%%\n",
        share(12), share(17), share(25), share(35));
    return 0;
}
