// Headless cost of one game frame's actor pass on a fresh world of 51 actors: every move,
// the hit tests and deaths. The actors draw into a memory bitmap whose clipping rectangle
// is empty, so what remains of their drawing is the library's bookkeeping of each call.

#include <cstdlib>
#include <list>

#include <allegro5/allegro.h>
#include <allegro5/allegro_primitives.h>
#include <benchmark/benchmark.h>

#include "HeadlessActors.h"
#include "MinMax.h"
#include "actors/Entity.h"
#include "world/Map.h"
#include "world/WorldTextures.h"

namespace {

void BM_ActorPass(benchmark::State& state) {
    const HeadlessActors headless;
    const WorldTextures textures;
    Controls keyboard;
    const int width = 1920, height = 1080;

    std::list<Entity*> entity;
    Map* world = nullptr;
    Entity* character = nullptr;
    unsigned seed = 0;
    int framesOfWorld = 0;
    auto actorPass = [&] {
        Camera camera = world->frame().placeCamera(character->getXPos(), character->getYPos(),
                                                   width / 64.0, height / 64.0, width, height);
        world->frame().actorPass(keyboard, entity, camera, 1.0 / 60, height / 64.0);
    };
    auto freshWorld = [&] {
        delete world;
        entity.clear();
        world = textures.newWorld(++seed, entity, width, height);
        character = entity.front();
        framesOfWorld = 0;
    };
    freshWorld();
    for (auto _ : state) {
        if (++framesOfWorld > 60 || entity.size() <= 1) {
            state.PauseTiming();
            freshWorld();
            state.ResumeTiming();
        }
        actorPass();
    }
    delete world;
}

} // namespace

BENCHMARK(BM_ActorPass)->Unit(benchmark::kMicrosecond)->Apply(addMinMax);
