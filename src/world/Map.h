#pragma once

#include <list>
#include <memory>
#include <vector>

#include <allegro5/allegro.h>
#include <allegro5/allegro_font.h>

#include "actors/GameRandom.h"
#include "world/FrameEvents.h"
#include "world/Population.h"
#include "world/WorldFrame.h"
#include "world/WorldGenerator.h"

class Block;
class Entity;

// The world of one game: owns the 50x50 tile grid (map[column][row], row 0 at the top) and the
// game's random stream, generates the grid at construction (WorldGenerator), places the player
// and the mobs into the application's actor list (Population), and hands each frame to its
// WorldFrame. Every draw of the game comes from the stream seeded with the world's seed.
class Map {
  public:
    Map(unsigned int seed, double sSize, std::list<Entity*>& entity, int screenWidth,
        int screenHeight, ALLEGRO_BITMAP* sDirt, ALLEGRO_BITMAP* sStone, ALLEGRO_BITMAP* sWater,
        ALLEGRO_BITMAP* sSand, ALLEGRO_BITMAP* sGravel, ALLEGRO_BITMAP* sLava,
        ALLEGRO_BITMAP* sPlayer, ALLEGRO_BITMAP* sZombie, ALLEGRO_BITMAP* sSkeleton,
        ALLEGRO_BITMAP* sBullet, ALLEGRO_BITMAP* sBullet2, int sMobLimit = Population::mostMobs);
    ~Map();
    Map(const Map&) = delete;
    Map& operator=(const Map&) = delete;

    void displayMap(const Controls& controls, ALLEGRO_FONT* font, std::list<Entity*>& entity,
                    double xPlayerPos, double yPlayerPos, double horizontal, double vertical,
                    double dt, double sWidth, double sHeight);

    int getMapWidth() const { return width_size; }
    int getMapHeight() const { return height_size; }
    // The tile in a column and row of the grid; both must lie inside it.
    Block* tileAt(int column, int row) const { return map[column][row]; }
    // The tile under the world point (x, y); y grows upward, row 0 is the top edge.
    Block* tileUnder(double x, double y) const { return map[(int)x][height_size - 1 - (int)y]; }
    Block*** getGrid() const { return map; }
    int getAll() const { return frame().getAll(); }
    int getKilled() const { return frame().getKilled(); }

    // Each frame of the game: the camera, the drawing, the actors' pass and its events.
    WorldFrame& frame() { return *frames; }
    // The game's random stream: the world's generation, its population, then its mobs' moves.
    const GameRandom& randomStream() const { return random; }
    const WorldFrame& frame() const { return *frames; }
    // Makes what drawing the tiles needs before play starts (see WorldFrame::prepareTiles).
    void prepareTiles() { frames->prepareTiles(); }
    // This frame's events, for the application to play once the frame is drawn.
    const FrameEvents& getEvents() const { return frames->getEvents(); }
    // A mob may stand on the cell (x, y) only outside the player's row and column bands.
    static bool outsidePlayerBands(double x, double y, double sX, double sY);

  private:
    // The unit tests drive single generation steps on a chosen spot.
    friend class MapTestAccess;

    // Generation, each step one call into the generator. generator() builds the whole grid.
    void generator();
    void prepareMap();
    void terrain();
    void mountain(); // all the mountains
    void lake();     // all the lakes
    void river();
    void path();
    // Population: the player's actor first, then the mobs, at most mobLimit of them.
    void mobs(std::list<Entity*>& entity, int screenWidth, int screenHeight, int mobLimit);
    // A generator that paints into this world's grid with its textures.
    WorldGenerator generation();

    GameRandom random;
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
    // Every actor created for this game, removed from the list or not.
    std::vector<Entity*> actors;
    std::unique_ptr<WorldFrame> frames;
};
