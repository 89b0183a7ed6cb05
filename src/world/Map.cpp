/*
 * Builds a game's world once and then passes each frame on. Construction runs in a fixed order:
 * the grid is allocated and painted step by step, the actors are placed on it, and the frame
 * object is made last from both. The same random stream is handed to each stage, so reordering
 * them changes the world a seed gives.
 */
#include "world/Map.h"

#include "actors/Entity.h"
#include "tiles/Block.h"

Map::Map(unsigned int seed, double sSize, std::list<Entity*>& entity, int screenWidth,
         int screenHeight, ALLEGRO_BITMAP* sDirt, ALLEGRO_BITMAP* sStone, ALLEGRO_BITMAP* sWater,
         ALLEGRO_BITMAP* sSand, ALLEGRO_BITMAP* sGravel, ALLEGRO_BITMAP* sLava,
         ALLEGRO_BITMAP* sPlayer, ALLEGRO_BITMAP* sZombie, ALLEGRO_BITMAP* sSkeleton,
         ALLEGRO_BITMAP* sBullet, ALLEGRO_BITMAP* sBullet2, int sMobLimit)
    : random(seed), size(sSize), dirt(sDirt), water(sWater), stone(sStone), sand(sSand),
      gravel(sGravel), lava(sLava), player(sPlayer), zombie(sZombie), skeleton(sSkeleton),
      bullet(sBullet), bullet2(sBullet2) {
    // Must come before mobs(), which reads the grid and its sizes.
    generator();
    mobs(entity, screenWidth, screenHeight, sMobLimit);
}

Map::~Map() {
    // The actors of a game live as long as its world: the application reads its player's
    // position even after the player has left the actor list.
    for (Entity* actor : actors) {
        // The application's list holds these same pointers, so it must not be used once the world
        // is gone.
        delete actor;
    }
    for (int i = 0; i < width_size; i++) {
        for (int j = 0; j < height_size; j++) {
            delete map[i][j];
        }
        delete[] map[i];
    }
    // The frames member is destroyed after this body, when actors and grid are already freed, so
    // its destructor must not touch them.
    delete[] map;
}

void Map::generator() {
    // Set before prepareMap(), which allocates by them; the destructor frees by them, so they must
    // not change later.
    width_size = 50;
    height_size = 50;
    prepareMap();
    terrain();
    mountain();
    lake();
    river();
    path();
    generation().borderRing();
}

void Map::prepareMap() {
    map = new Block**[width_size];
    for (int i = 0; i < width_size; i++) {
        // Empty cells, so that painting can always delete what a cell held.
        map[i] = new Block*[height_size]();
    }
}

WorldGenerator Map::generation() {
    // Made anew for each step, so it needs the grid allocated first. The textures go by position,
    // stone before water, unlike the constructor's initialisers; all share one type, so a swap
    // would still compile.
    return WorldGenerator(map, width_size, height_size, (int)size,
                          {dirt, stone, water, sand, gravel, lava}, random);
}

void Map::terrain() {
    generation().terrain();
}

void Map::mountain() {
    generation().mountains();
}

void Map::lake() {
    generation().lakes();
}

void Map::river() {
    generation().river();
}

void Map::path() {
    generation().path();
}

void Map::mobs(std::list<Entity*>& entity, int screenWidth, int screenHeight, int mobLimit) {
    const Population population(map, width_size, height_size, size, lava,
                                {player, zombie, skeleton, bullet, bullet2});
    Entity* hero = nullptr;
    int all = 0;
    population.place(entity, actors, screenWidth, screenHeight, hero, all, random, mobLimit);
    // Made after place(), which is handed hero and all first. Until here frames is null, and the
    // accessors use it unchecked.
    frames =
        std::make_unique<WorldFrame>(map, width_size, height_size, size, lava, hero, all, random);
}

void Map::displayMap(const Controls& controls, ALLEGRO_FONT* font, std::list<Entity*>& entity,
                     double xPlayerPos, double yPlayerPos, double horizontal, double vertical,
                     double dt, double sWidth, double sHeight) {
    frames->display(controls, font, entity, xPlayerPos, yPlayerPos, horizontal, vertical, dt,
                    sWidth, sHeight);
}

bool Map::outsidePlayerBands(double x, double y, double sX, double sY) {
    return Population::outsidePlayerBands(x, y, sX, sY);
}
