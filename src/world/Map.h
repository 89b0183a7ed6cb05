#pragma once

#include <list>
#include <vector>

#include <allegro5/allegro.h>
#include <allegro5/allegro_font.h>

#include "Block.h"
#include "Entity.h"

// The world of one game: owns the 50x50 tile grid (map[column][row], row 0 at the top),
// generates it at construction, places the player and the mobs into the application's actor
// list, and runs each frame's camera, drawing, hits and deaths.
class Map {
  public:
    Map(double sSize, std::list<Entity*>& entity, int screenWidth, int screenHeight,
        ALLEGRO_BITMAP* sDirt, ALLEGRO_BITMAP* sStone, ALLEGRO_BITMAP* sWater,
        ALLEGRO_BITMAP* sSand, ALLEGRO_BITMAP* sGravel, ALLEGRO_BITMAP* sLava,
        ALLEGRO_BITMAP* sPlayer, ALLEGRO_BITMAP* sZombie, ALLEGRO_BITMAP* sSkeleton,
        ALLEGRO_BITMAP* sBullet, ALLEGRO_BITMAP* sBullet2);
    ~Map();
    Map(const Map&) = delete;
    Map& operator=(const Map&) = delete;

    void displayMap(ALLEGRO_KEYBOARD_STATE Keyboard, ALLEGRO_FONT* font, std::list<Entity*>& entity,
                    double xPlayerPos, double yPlayerPos, double horizontal, double vertical,
                    double dt, double sWidth, double sHeight);

    int getMapWidth() const { return width_size; }
    int getMapHeight() const { return height_size; }
    Block* tileAt(int column, int row) const { return map[column][row]; }
    Block*** getGrid() const { return map; }
    int getAll() const { return all; }
    int getKilled() const { return killed; }

  private:
    void generator();
    void prepareMap();
    void terrain();
    void mountain();
    void lake();
    void river();
    void path();
    void mobs(std::list<Entity*>& entity, int screenWidth, int screenHeight);

    Block*** map = nullptr;
    double size;
    int width_size = 0;
    int height_size = 0;
    ALLEGRO_BITMAP* dirt;
    ALLEGRO_BITMAP* water;
    ALLEGRO_BITMAP* stone;
    ALLEGRO_BITMAP* sand;
    ALLEGRO_BITMAP* gravel;
    ALLEGRO_BITMAP* lava;
    ALLEGRO_BITMAP* player;
    ALLEGRO_BITMAP* zombie;
    ALLEGRO_BITMAP* skeleton;
    ALLEGRO_BITMAP* bullet;
    ALLEGRO_BITMAP* bullet2;
    int all = 0;
    int killed = 0;
};
