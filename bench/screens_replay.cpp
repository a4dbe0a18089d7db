#include "engine/Game.h"
#include "engine/HeadlessDevices.h"
#include "replay/ReplayPlayer.h"
#include "replay/ReplayReader.h"
#include "screens/TitleScreen.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

// Run from the project root: the recorded games are in tests/replays/ and the
// game reads content/ as it does when it plays.

namespace {

// Recorded by the soak tool's random player, with its uneven frame lengths.
char const* const kReplays[] = {"first-landing.qvr", "second-planet.qvr", "third-planet.qvr"};

std::string replay_path(std::int64_t index) {
    return std::string("tests/replays/") + kReplays[index];
}

// The game time a replay covers, in ms.
std::uint64_t recorded_ms(ReplayReader& reader) {
    std::uint64_t total = 0;
    while (reader.next()) total += reader.elapsed();
    reader.rewind();
    return total;
}

// A whole recorded game played back as `quelvane --replay FILE --fast` does:
// unpaced, on the headless drivers and the software renderer, from the title
// screen to the replay's last frame, planets built and all. With drawing on,
// every frame is also drawn and presented as it is in a window. Opening and
// closing SDL and its devices is left out: it takes the same time however long
// the replay.
//
// The goal is an hour of play replayed in under a minute of wall time without
// drawing: an hour at 60 frames a second is 216,000 frames, so `frames_per_s`
// must stay above 3,600 at that frame rate; `play_s_per_s` (seconds of
// recorded play per second of replay, whatever the frame lengths the
// recording happens to have) must stay above 60.
void Replay_Speed(benchmark::State& state) {
    ReplayReader reader;
    if (!reader.open(replay_path(state.range(0)))) {
        state.SkipWithError(reader.error().c_str());
        return;
    }
    bool const drawing = state.range(1) != 0;
    std::uint64_t const play_ms = recorded_ms(reader);
    HeadlessDevices::choose_drivers();
    Game::Config config;
    config.graphics = HeadlessDevices::graphics("Quelvane");
    config.graphics.scale = 2;

    for (auto _ : state) {
        state.PauseTiming();
        reader.rewind();
        auto game = std::make_unique<Game>(config);
        ReplayPlayer player(reader, false);
        game->set_frame_source(&player);
        game->set_drawing(drawing);
        if (!game->start(new TitleScreen(reader.seed()))) {
            state.SkipWithError("no headless window");
            return;
        }
        state.ResumeTiming();
        while (game->step()) {
        }
        benchmark::DoNotOptimize(game->digest());
        state.PauseTiming();
        game.reset();
        state.ResumeTiming();
    }
    double const n = static_cast<double>(state.iterations());
    state.SetLabel(kReplays[state.range(0)]);
    state.counters["frames_per_s"] =
        benchmark::Counter(n * reader.frames(), benchmark::Counter::kIsRate);
    state.counters["play_s_per_s"] =
        benchmark::Counter(n * static_cast<double>(play_ms) / 1000, benchmark::Counter::kIsRate);
}
BENCHMARK(Replay_Speed)
    ->ArgNames({"replay", "drawing"})
    ->ArgsProduct({{0, 1, 2}, {0, 1}})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// What a replay file costs per minute of recorded play. Every frame takes at
// least its flags byte and a one-byte frame time, so 60 quiet frames a second
// come to 7,200 bytes a minute; button changes add to that. The recordings
// here have longer, uneven frames, so `bytes_per_frame` x 3,600 is the better
// guide to a minute at 60 frames a second. The time measured is reading and
// checking the file.
void Replay_Size(benchmark::State& state) {
    std::string const path = replay_path(state.range(0));
    ReplayReader reader;
    for (auto _ : state) benchmark::DoNotOptimize(reader.open(path));
    if (!reader.open(path)) {
        state.SkipWithError(reader.error().c_str());
        return;
    }
    double const minutes = static_cast<double>(recorded_ms(reader)) / 60000;
    double const bytes = static_cast<double>(std::filesystem::file_size(path));
    state.SetLabel(kReplays[state.range(0)]);
    state.counters["bytes"] = bytes;
    state.counters["play_minutes"] = minutes;
    state.counters["bytes_per_minute"] = bytes / minutes;
    state.counters["frames_per_minute"] = reader.frames() / minutes;
    state.counters["bytes_per_frame"] = bytes / reader.frames();
}
BENCHMARK(Replay_Size)->ArgName("replay")->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

}  // namespace
