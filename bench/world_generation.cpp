#include "world/Planet.h"

#include <benchmark/benchmark.h>
#include <stb/stb_perlin.h>

#include <chrono>
#include <memory>
#include <random>

namespace {

constexpr unsigned int kSeed = 1;

// A whole planet as the planet screen builds it.
void BM_WorldPlanetBuild(benchmark::State& state) {
    for (auto _ : state) {
        auto planet = std::make_unique<Planet>(kSeed, Planet::kBuilt);
        benchmark::DoNotOptimize(planet->items.data());
    }
}
BENCHMARK(BM_WorldPlanetBuild)->Unit(benchmark::kMillisecond);

// Only the noise that a build evaluates, with the same arguments: one
// turbulence call per column and one ridge call per tile below its surface
// line. Returns the number of calls.
long evaluate_generation_noise(unsigned int seed) {
    std::mt19937 rng(seed);
    rng.discard(5);  // the planet's lore takes the first five outputs
    float const z = static_cast<float>(std::uniform_real_distribution<double>(0.0, 256.0)(rng));
    float sum = 0;
    long calls = 0;
    for (int c = 0; c < Planet::kColumns; ++c) {
        float const h =
            stb_perlin_turbulence_noise3(static_cast<float>(c) / 128.0f, 0.0f, z, 2.0f, 0.5f, 6);
        ++calls;
        int const surface = static_cast<int>(h * 64) + 64;
        for (int r = surface + 1; r < Planet::kRows - 1; ++r) {
            sum += stb_perlin_ridge_noise3(static_cast<float>(c) / 64.0f,
                                           static_cast<float>(r) / 16.0f, z, 4.0f, 0.5f, 1.0f, 4);
            ++calls;
        }
    }
    benchmark::DoNotOptimize(sum);
    return calls;
}

// The floor under what generation can cost.
void BM_WorldPlanetNoiseOnly(benchmark::State& state) {
    long calls = 0;
    for (auto _ : state) calls = evaluate_generation_noise(kSeed);
    state.counters["noise_calls"] = static_cast<double>(calls);
}
BENCHMARK(BM_WorldPlanetNoiseOnly)->Unit(benchmark::kMillisecond);

double seconds_since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// A whole build and its noise alone, timed side by side on the same seeds, so
// that the ratio (the goal is 1.3 at most) compares like with like in one run.
void BM_WorldBuildOverNoise(benchmark::State& state) {
    double build_seconds = 0;
    double noise_seconds = 0;
    unsigned int seed = kSeed;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        auto planet = std::make_unique<Planet>(seed, Planet::kBuilt);
        benchmark::DoNotOptimize(planet->items.data());
        build_seconds += seconds_since(start);
        start = std::chrono::steady_clock::now();
        evaluate_generation_noise(seed);
        noise_seconds += seconds_since(start);
        ++seed;
    }
    double const n = static_cast<double>(state.iterations());
    state.counters["build_ms"] = 1000 * build_seconds / n;
    state.counters["noise_ms"] = 1000 * noise_seconds / n;
    state.counters["ratio"] = build_seconds / noise_seconds;
}
BENCHMARK(BM_WorldBuildOverNoise)->Unit(benchmark::kMillisecond);

}  // namespace
