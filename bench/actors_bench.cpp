// Headless cost of one game frame's actor work on a fresh world of 51 actors: every move,
// the hit tests and deaths. The frame draws into a tiny memory bitmap, so the pixel work
// that remains is a few clipped sprite draws.

#include <cstdlib>
#include <list>

#include <allegro5/allegro.h>
#include <allegro5/allegro_font.h>
#include <allegro5/allegro_primitives.h>
#include <benchmark/benchmark.h>

#include "Map.h"
#include "MinMax.h"

namespace {

void BM_ActorFrame(benchmark::State& state) {
    al_install_system(ALLEGRO_VERSION_INT, nullptr);
    al_init_primitives_addon();
    al_init_font_addon();
    al_set_new_bitmap_flags(ALLEGRO_MEMORY_BITMAP);
    ALLEGRO_BITMAP* textures[11];
    for (auto& texture : textures) {
        texture = al_create_bitmap(1, 1);
    }
    ALLEGRO_BITMAP* screen = al_create_bitmap(8, 8);
    ALLEGRO_FONT* font = al_create_builtin_font();
    al_set_target_bitmap(screen);
    ALLEGRO_KEYBOARD_STATE keyboard{};
    const int width = 1920, height = 1080;

    std::list<Entity*> entity;
    Map* world = nullptr;
    Entity* character = nullptr;
    unsigned seed = 0;
    int framesOfWorld = 0;
    auto frame = [&] {
        world->displayMap(keyboard, font, entity, character->getXPos(), character->getYPos(),
                          width / 64.0, height / 64.0, 1.0 / 60, width, height);
    };
    auto freshWorld = [&] {
        delete world;
        entity.clear();
        srand(++seed);
        world = new Map(64, entity, width, height, textures[0], textures[1], textures[2],
                        textures[3], textures[4], textures[5], textures[6], textures[7],
                        textures[8], textures[9], textures[10]);
        character = entity.front();
        frame(); // draws the tiles once; later frames only copy them
        framesOfWorld = 0;
    };
    freshWorld();
    for (auto _ : state) {
        if (++framesOfWorld > 60 || entity.size() <= 1) {
            state.PauseTiming();
            freshWorld();
            state.ResumeTiming();
        }
        frame();
    }
    delete world;
    al_destroy_font(font);
    al_destroy_bitmap(screen);
    for (auto* texture : textures) {
        al_destroy_bitmap(texture);
    }
}

} // namespace

BENCHMARK(BM_ActorFrame)->Unit(benchmark::kMicrosecond)->Apply(addMinMax);
