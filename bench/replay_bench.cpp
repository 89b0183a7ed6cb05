// The cost of checking a kept game without a display (`mirelock --verify`): the logic of a
// five-minute game of 50 mobs at 60 frames a second, played through every frame, with the
// state's hash every 60 frames. The game is made once by the same logic, the player walking
// round and firing.

#include <list>
#include <memory>

#include <allegro5/allegro.h>
#include <benchmark/benchmark.h>

#include "MinMax.h"
#include "actors/Entity.h"
#include "input/Controls.h"
#include "replay/ReplayRecorder.h"
#include "replay/ReplayRun.h"
#include "world/Map.h"
#include "world/WorldTextures.h"

namespace {

Replay fiveMinuteGame(const WorldTextures& textures) {
    const int width = 1920, height = 1080;
    std::list<Entity*> actors;
    const std::unique_ptr<Map> world(textures.newWorld(3, actors, width, height));
    const Entity* hero = actors.front();
    ReplayRecorder recorder;
    recorder.begin(3, 50, width, height, "bench");
    const uint16_t walks[] = {Controls::WalkRight, Controls::WalkUp, Controls::WalkLeft,
                              Controls::WalkDown};
    for (int frame = 0; frame < 5 * 60 * 60; frame++) {
        const uint16_t actions =
            walks[(frame / 120) % 4] | (uint16_t)(Controls::FireUp << ((frame / 30) % 4));
        const Replay::Frame kept = recorder.frame(1.0 / 60, Controls{actions, 0}, width, height);
        world->frame().play(kept.controls(), actors, hero->getXPos(), hero->getYPos(), width / 64.0,
                            height / 64.0, Replay::seconds(kept.dtUnits), width, height);
        recorder.afterFrame(*world, actors);
    }
    return recorder.finish(*world, actors);
}

void BM_VerifyFiveMinuteGame(benchmark::State& state) {
    al_install_system(ALLEGRO_VERSION_INT, nullptr);
    al_set_new_bitmap_flags(ALLEGRO_MEMORY_BITMAP);
    const WorldTextures textures;
    const Replay game = fiveMinuteGame(textures);
    for (auto _ : state) {
        const ReplayRun::Verdict verdict = ReplayRun::verify(game, textures);
        if (!verdict.matched) {
            state.SkipWithError(verdict.text.c_str());
            return;
        }
    }
    state.counters["frames"] = (double)game.frames.size();
}

} // namespace

BENCHMARK(BM_VerifyFiveMinuteGame)->Unit(benchmark::kMillisecond)->Apply(addMinMax);
