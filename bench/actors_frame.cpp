#include "actors/Camera.h"
#include "actors/Enemy.h"
#include "actors/Player.h"
#include "engine/HeadlessDevices.h"
#include "input_audio/Audio.h"
#include "world/Planet.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <random>
#include <vector>

namespace {

constexpr unsigned int kFrame = 16;
constexpr std::size_t kEnemies = 2000;

// A generated planet with its creatures perched under cave ceilings the way the
// planet screen places them, and the player standing in a cave among them.
struct ActorsScene {
    ActorsScene() : planet(std::make_unique<Planet>(20240611u, Planet::kBuilt)) {
        HeadlessDevices::choose_drivers();
        SDL_InitSubSystem(SDL_INIT_AUDIO);
        audio = std::make_unique<Audio>(Audio::Config{});

        std::mt19937 game(7);
        for (int attempt = 0; enemies.size() < kEnemies && attempt < 100000; ++attempt) {
            Planet::Tile t = planet->get_random_tile(Planet::Tile::Cave);
            while (t.value == Planet::Tile::Cave) {
                t = planet->tile(16.0 * t.x, 16.0 * t.y - 1);
            }
            if (t.value != Planet::Tile::Rock) {
                continue;
            }
            enemies.emplace_back((16.0 * t.x + 16.0 * (t.x + 1)) * 0.5, 16.0 * (t.y + 1) + 6,
                                 static_cast<unsigned int>(game()));
        }
        perches = enemies;

        Planet::Tile const cave = planet->get_random_tile(Planet::Tile::Cave);
        player.set_position(16.0 * cave.x + 8, 16.0 * (cave.y + 1));
        for (int i = 0; i < 200; ++i) {
            player.update(*planet, *audio, kFrame);
        }
        camera.snap(player, *planet);
    }

    ~ActorsScene() {
        audio.reset();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    void frame() {
        for (Enemy& enemy : enemies) {
            enemy.update(*audio, *planet, player, kFrame);
        }
        player.update(*planet, *audio, kFrame);
        camera.update(player, *planet, kFrame);
    }

    std::unique_ptr<Planet> planet;
    std::unique_ptr<Audio> audio;
    std::vector<Enemy> enemies;
    std::vector<Enemy> perches;
    Player player;
    Camera camera;
};

ActorsScene& scene() {
    static ActorsScene shared;
    return shared;
}

void BM_ActorsFramePerched(benchmark::State& state) {
    ActorsScene& s = scene();
    s.enemies = s.perches;
    for (auto _ : state) {
        s.frame();
        benchmark::DoNotOptimize(s.enemies.data());
    }
    state.counters["enemies"] = static_cast<double>(s.enemies.size());
}
BENCHMARK(BM_ActorsFramePerched)->Unit(benchmark::kMicrosecond);

// Every creature mid-swoop. A swoop that has ended under a ceiling, or has run
// for 2.4 s (the length of a full dive and climb), starts over from its perch,
// so the flock never settles or escapes into the sky.
void BM_ActorsFrameSwooping(benchmark::State& state) {
    ActorsScene& s = scene();
    s.enemies = s.perches;
    for (Enemy& enemy : s.enemies) {
        enemy.swoop(*s.planet, s.player);
    }
    for (auto _ : state) {
        for (std::size_t i = 0; i < s.enemies.size(); ++i) {
            Enemy& enemy = s.enemies[i];
            if (enemy.state != Enemy::Swooping || enemy.timer > 2400) {
                enemy.set_position(s.perches[i].x, s.perches[i].y);
                enemy.timer = 0;
                enemy.swoop(*s.planet, s.player);
            }
        }
        s.frame();
        benchmark::DoNotOptimize(s.enemies.data());
    }
    state.counters["enemies"] = static_cast<double>(s.enemies.size());
}
BENCHMARK(BM_ActorsFrameSwooping)->Unit(benchmark::kMicrosecond);

}  // namespace
