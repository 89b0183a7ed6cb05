// Building one world as a click on Play does, with 1x1 stand-in textures.

#include <cstdlib>
#include <list>

#include <allegro5/allegro.h>
#include <benchmark/benchmark.h>

#include "MinMax.h"
#include "world/Map.h"

static void BM_BuildWorld(benchmark::State& state) {
    al_install_system(ALLEGRO_VERSION_INT, nullptr);
    int previousFlags = al_get_new_bitmap_flags();
    al_set_new_bitmap_flags(ALLEGRO_MEMORY_BITMAP);
    ALLEGRO_BITMAP* textures[11];
    for (ALLEGRO_BITMAP*& texture : textures) {
        texture = al_create_bitmap(1, 1);
    }
    std::list<Entity*> actors;
    unsigned int seed = 1;
    for (auto _ : state) {
        srand(seed++);
        actors.clear(); // the world frees the actors it placed
        Map* world = new Map(64, actors, 1920, 1080, textures[0], textures[1], textures[2],
                             textures[3], textures[4], textures[5], textures[6], textures[7],
                             textures[8], textures[9], textures[10]);
        benchmark::DoNotOptimize(world->tileAt(25, 25));
        delete world;
    }
    for (ALLEGRO_BITMAP* texture : textures) {
        al_destroy_bitmap(texture);
    }
    al_set_new_bitmap_flags(previousFlags);
}
BENCHMARK(BM_BuildWorld)->Unit(benchmark::kMicrosecond)->Apply(addMinMax);
