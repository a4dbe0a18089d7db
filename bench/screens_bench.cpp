#include "engine/Graphics.h"
#include "engine/HeadlessDevices.h"
#include "input_audio/Audio.h"
#include "input_audio/Input.h"
#include "screens/GameState.h"
#include "screens/PlanetScreen.h"
#include "screens/ShipScreen.h"
#include "world/Planet.h"

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

// Run from the project root so that content/ holds the real pictures.

namespace {

constexpr unsigned int kSeeds[] = {1u, 20240611u, 777u, 31337u};

unsigned int seed_for(std::size_t iteration) {
    return kSeeds[iteration % (sizeof(kSeeds) / sizeof(kSeeds[0]))];
}

std::unique_ptr<Planet> build_planet(unsigned int seed) {
    // What the planet screen builds first: the planet from the engine's first output.
    GameState state(seed);
    return std::make_unique<Planet>(static_cast<unsigned int>(state.rng()), Planet::kBuilt);
}

double seconds_since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void Screens_PlanetBuild(benchmark::State& state) {
    std::size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(build_planet(seed_for(i++)));
}
BENCHMARK(Screens_PlanetBuild)->Unit(benchmark::kMillisecond);

void Screens_PlanetScreenBuild(benchmark::State& state) {
    std::size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(std::make_unique<PlanetScreen>(GameState(seed_for(i++))));
}
BENCHMARK(Screens_PlanetScreenBuild)->Unit(benchmark::kMillisecond);

// The planet alone and the whole screen, built side by side on the same seeds,
// so the ratio compares like with like within one run. The screen's build
// starts its route beside the frames; `leave_ms` is how long leaving it takes
// at once, its route still being worked out.
void Screens_PlanetScreenOverPlanet(benchmark::State& state) {
    double planet_seconds = 0;
    double screen_seconds = 0;
    double leave_seconds = 0;
    std::size_t i = 0;
    for (auto _ : state) {
        unsigned int const seed = seed_for(i++);
        auto start = std::chrono::steady_clock::now();
        auto planet = build_planet(seed);
        planet_seconds += seconds_since(start);
        benchmark::DoNotOptimize(planet);
        planet.reset();
        start = std::chrono::steady_clock::now();
        auto screen = std::make_unique<PlanetScreen>(GameState(seed));
        screen_seconds += seconds_since(start);
        benchmark::DoNotOptimize(screen);
        start = std::chrono::steady_clock::now();
        screen.reset();
        leave_seconds += seconds_since(start);
    }
    double const n = static_cast<double>(state.iterations());
    state.counters["planet_ms"] = 1000 * planet_seconds / n;
    state.counters["screen_ms"] = 1000 * screen_seconds / n;
    state.counters["leave_ms"] = 1000 * leave_seconds / n;
    state.counters["ratio"] = screen_seconds / planet_seconds;
}
BENCHMARK(Screens_PlanetScreenOverPlanet)->Unit(benchmark::kMillisecond);

void Screens_ShipScreenBuild(benchmark::State& state) {
    std::size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(std::make_unique<ShipScreen>(GameState(seed_for(i++))));
}
BENCHMARK(Screens_ShipScreenBuild)->Unit(benchmark::kMillisecond);

long status_kb(std::string const& field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field + ":", 0) == 0) return std::atol(line.c_str() + field.size() + 1);
    }
    return -1;
}

double heap_in_use() {
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd);
}

// Memory of one planet visit: the heap it holds once built, and how far the
// resident set peaks above where it started while building it.
void Screens_PlanetScreenMemory(benchmark::State& state) {
    double held = 0;
    long peak_growth_kb = 0;
    std::size_t i = 0;
    for (auto _ : state) {
        // Hand freed memory back first, so that reused pages do not hide the
        // growth; then writing 5 resets the peak resident set to the current one.
        malloc_trim(0);
        { std::ofstream("/proc/self/clear_refs") << "5"; }
        long const rss_before = status_kb("VmRSS");
        double const heap_before = heap_in_use();
        auto screen = std::make_unique<PlanetScreen>(GameState(seed_for(i++)));
        held = heap_in_use() - heap_before;
        peak_growth_kb = std::max(peak_growth_kb, status_kb("VmHWM") - rss_before);
        benchmark::DoNotOptimize(screen);
        state.counters["enemies"] = static_cast<double>(screen->get_enemies().size());
    }
    state.counters["heap_MB"] = held / (1024.0 * 1024.0);
    state.counters["peak_rss_growth_MB"] = static_cast<double>(peak_growth_kb) / 1024.0;
    state.counters["screen_object_MB"] =
        static_cast<double>(sizeof(PlanetScreen)) / (1024.0 * 1024.0);
}
BENCHMARK(Screens_PlanetScreenMemory)->Unit(benchmark::kMillisecond)->Iterations(4);

// One frame of play as the loop runs it: update, clear, draw, and the
// software renderer's work flushed (presenting is left out).
void Screens_PlanetScreenFrame(benchmark::State& state) {
    HeadlessDevices::choose_drivers();
    SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_AUDIO);
    {
        Graphics graphics(HeadlessDevices::graphics("Quelvane"));
        Audio audio(Audio::Config{});
        Input input;
        auto screen = std::make_unique<PlanetScreen>(GameState(20240611u));
        // Land first, so the frame shows ground, sky and stars.
        for (int i = 0; i < 200; ++i) screen->update(input, audio, 32);
        for (auto _ : state) {
            screen->update(input, audio, 16);
            graphics.clear();
            screen->draw(graphics);
            SDL_RenderFlush(graphics.renderer());
        }
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_AUDIO);
}
BENCHMARK(Screens_PlanetScreenFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
