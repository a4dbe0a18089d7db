// Prints how many crystals the route models count on a range of planet seeds
// from where the player lands, one line a seed, then their distributions:
// the analytic one (Reachability) and the planet screen's, on simulated moves
// (SimulatedRoute, worked out over the whole planet; about a second a planet).
// Usage: route-counts [FIRST LAST]   (default 1 200)
#include "engine/UnsignedNumber.h"
#include "routes/Reachability.h"
#include "routes/SimulatedRoute.h"
#include "world/Planet.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

int main(int argc, char** argv) {
    std::uint64_t first = 1;
    std::uint64_t last = 200;
    bool const read =
        argc == 1 || (argc == 3 && parse_unsigned(argv[1], 0, UINT32_MAX, first).empty() &&
                      parse_unsigned(argv[2], 0, UINT32_MAX, last).empty());
    if (!read || last < first || last - first > 100000) {
        std::fprintf(stderr, "usage: %s [FIRST LAST]\n", argc > 0 ? argv[0] : "route-counts");
        return 2;
    }
    std::vector<int> analytic;
    std::vector<int> simulated;
    for (std::uint64_t seed = first; seed <= last; ++seed) {
        Planet planet(static_cast<unsigned int>(seed));
        planet.generate_lore();
        planet.generate();
        analytic.push_back(Reachability(planet).count());
        auto const start = std::chrono::steady_clock::now();
        SimulatedRoute const route(planet);
        double const ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
        simulated.push_back(route.count());
        std::printf("seed %lu gravity %.6f analytic %d simulated %d boosts %d steps %zu ms %.0f\n",
                    static_cast<unsigned long>(seed), planet.gravity(), analytic.back(),
                    route.count(), route.boosts(), route.steps().size(), ms);
        std::fflush(stdout);
    }
    auto const report = [](char const* name, std::vector<int> const& counts) {
        std::vector<int> sorted = counts;
        std::sort(sorted.begin(), sorted.end());
        auto const at = [&](double q) {
            return sorted[static_cast<std::size_t>(q * static_cast<double>(sorted.size() - 1))];
        };
        auto const share = [&](int ask) {
            auto const n =
                std::count_if(counts.begin(), counts.end(), [&](int c) { return c >= ask; });
            return 100.0 * static_cast<double>(n) / static_cast<double>(counts.size());
        };
        std::printf("%s: planets %zu min %d p25 %d median %d p75 %d max %d\n", name, counts.size(),
                    sorted.front(), at(0.25), at(0.5), at(0.75), sorted.back());
        std::printf("%s: at least 12 on %.0f%%, 17 on %.0f%%, 25 on %.0f%%, 35 on %.0f%%\n", name,
                    share(12), share(17), share(25), share(35));
    };
    report("analytic", analytic);
    report("simulated", simulated);
    return 0;
}
