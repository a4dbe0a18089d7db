/*
 * Times two planet lookups, swept-box collision and the walk down to solid ground, over one fixed
 * set of 1024 boxes. Both benchmarks fetch the shared planet and build their boxes before the
 * timed loop, so neither cost enters the figures. Fixed seeds keep the workload the same from run
 * to run.
 */
#include "world/Planet.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

namespace {

Planet const& planet() {
    static const std::unique_ptr<Planet> built = std::make_unique<Planet>(1u, Planet::kBuilt);
    return *built;
}

// Boxes the size of the player's, scattered over the whole planet.
std::vector<Rect> boxes() {
    std::mt19937 rng(3);
    std::uniform_real_distribution<double> x(-100.0, Planet::kWidth + 100.0);
    std::uniform_real_distribution<double> y(-50.0, Planet::kHeight + 50.0);
    std::vector<Rect> out;
    for (int i = 0; i < 1024; ++i) {
        // Drawn in separate statements because argument evaluation order is unspecified, which
        // could swap the two draws between compilers.
        double const left = x(rng);
        double const top = y(rng);
        out.emplace_back(left, top, left + 11, top + 29);
    }
    return out;
}

void BM_WorldCollision(benchmark::State& state) {
    Planet const& p = planet();
    const std::vector<Rect> all = boxes();
    for (auto _ : state) {
        // Sums tile values rather than counting hits; the sum only keeps the calls from being
        // optimised away.
        int hits = 0;
        for (Rect const& box : all) {
            hits += p.collision(box, 1.5, 0).value;
            hits += p.collision(box, -1.5, 0).value;
            hits += p.collision(box, 0, 2.5).value;
            hits += p.collision(box, 0, -2.5).value;
        }
        benchmark::DoNotOptimize(hits);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long>(all.size()) * 4);
}
BENCHMARK(BM_WorldCollision);

// Walks down from each box to the first solid tile, a tile lookup per row, as
// the ground-height query of the actors does under both bottom corners.
void BM_WorldGroundHeight(benchmark::State& state) {
    Planet const& p = planet();
    const std::vector<Rect> all = boxes();
    for (auto _ : state) {
        double total = 0;
        for (Rect const& box : all) {
            double row = box.bottom;
            for (;;) {
                Planet::Tile t = p.tile(box.left, row);
                if (!Planet::solid(t.value)) {
                    t = p.tile(box.right, row);
                }
                if (Planet::solid(t.value)) {
                    total += t.y * 16.0 - box.bottom;
                    break;
                }
                // One pixel inside the next row: from row 70 this gives 1137, within row 71 (1136
                // to 1151). Only a solid tile ends the walk.
                row = (t.y + 1) * 16.0 + 1;
            }
        }
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long>(all.size()));
}
BENCHMARK(BM_WorldGroundHeight);

}  // namespace
