// Building one world as a click on Play does, with 1x1 stand-in textures.

#include <cstdlib>
#include <list>

#include <allegro5/allegro.h>
#include <benchmark/benchmark.h>

#include "MinMax.h"
#include "world/Map.h"
#include "world/WorldTextures.h"

static void BM_BuildWorld(benchmark::State& state) {
    al_install_system(ALLEGRO_VERSION_INT, nullptr);
    int previousFlags = al_get_new_bitmap_flags();
    al_set_new_bitmap_flags(ALLEGRO_MEMORY_BITMAP);
    const WorldTextures textures;
    std::list<Entity*> actors;
    unsigned int seed = 1;
    for (auto _ : state) {
        actors.clear(); // the world frees the actors it placed
        Map* world = textures.newWorld(seed++, actors, 1920, 1080);
        benchmark::DoNotOptimize(world->tileAt(25, 25));
        delete world;
    }
    al_set_new_bitmap_flags(previousFlags);
}
BENCHMARK(BM_BuildWorld)->Unit(benchmark::kMicrosecond)->Apply(addMinMax);
