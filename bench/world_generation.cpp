#include "world/Planet.h"

#include <benchmark/benchmark.h>
#include <stb/stb_perlin.h>

#include <memory>
#include <random>

namespace {

constexpr unsigned int kSeed = 1;

// A whole planet as the planet screen builds it.
void BM_WorldPlanetBuild(benchmark::State& state) {
    for (auto _ : state) {
        auto planet = std::make_unique<Planet>(kSeed);
        planet->generate_lore();
        planet->generate();
        benchmark::DoNotOptimize(planet->items.data());
    }
}
BENCHMARK(BM_WorldPlanetBuild)->Unit(benchmark::kMillisecond);

// Only the noise that the build above evaluates, with the same arguments: the
// floor under what generation can cost.
void BM_WorldPlanetNoiseOnly(benchmark::State& state) {
    std::mt19937 rng(kSeed);
    rng.discard(5);
    const float z = static_cast<float>(std::uniform_real_distribution<double>(0.0, 256.0)(rng));
    long calls = 0;
    for (auto _ : state) {
        float sum = 0;
        calls = 0;
        for (int c = 0; c < Planet::kColumns; ++c) {
            const float h = stb_perlin_turbulence_noise3(static_cast<float>(c) / 128.0f, 0.0f, z,
                                                         2.0f, 0.5f, 6);
            ++calls;
            const int surface = static_cast<int>(h * 64) + 64;
            for (int r = surface + 1; r < Planet::kRows - 1; ++r) {
                sum += stb_perlin_ridge_noise3(static_cast<float>(c) / 64.0f,
                                               static_cast<float>(r) / 16.0f, z, 4.0f, 0.5f, 1.0f,
                                               4);
                ++calls;
            }
        }
        benchmark::DoNotOptimize(sum);
    }
    state.counters["noise_calls"] = static_cast<double>(calls);
}
BENCHMARK(BM_WorldPlanetNoiseOnly)->Unit(benchmark::kMillisecond);

}  // namespace
