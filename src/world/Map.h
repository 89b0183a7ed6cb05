#pragma once

#include <list>
#include <vector>

#include <allegro5/allegro.h>
#include <allegro5/allegro_font.h>

#include "world/FrameEvents.h"
#include "world/WorldGenerator.h"

class Block;
class Entity;

// The world of one game: owns the 50x50 tile grid (map[column][row], row 0 at the top),
// generates it at construction (WorldGenerator), places the player and the mobs into the
// application's actor list (Population), and runs each frame's camera, drawing, hits and
// deaths (MapFrame.cpp).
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
    // The tile in a column and row of the grid; both must lie inside it.
    Block* tileAt(int column, int row) const { return map[column][row]; }
    // The tile under the world point (x, y); y grows upward, row 0 is the top edge.
    Block* tileUnder(double x, double y) const { return map[(int)x][height_size - 1 - (int)y]; }
    Block*** getGrid() const { return map; }
    int getAll() const { return all; }
    int getKilled() const { return killed; }

    // Where the camera stands in one frame: pixel offsets of the world and whether it is held
    // at the left, right, top or bottom edge of the world.
    struct Camera {
        int xMove = 0;
        int yMove = 0;
        bool xLBorder = false;
        bool xRBorder = false;
        bool yUBorder = false;
        bool yDBorder = false;
    };
    // Rows [firstRow, endRow) and columns [firstColumn, endColumn) of the grid drawn in a frame.
    struct TileRange {
        int firstRow;
        int endRow;
        int firstColumn;
        int endColumn;
    };
    Camera placeCamera(double xPlayerPos, double yPlayerPos, double horizontal, double vertical,
                       double sWidth, double sHeight) const;
    TileRange visibleTiles(double xPlayerPos, double yPlayerPos, double horizontal,
                           double vertical) const;
    // The actors' part of a frame: each actor in list order moves, draws itself and its
    // bullets, takes the other actors' hits and may die; the first death ends the pass.
    void actorPass(ALLEGRO_KEYBOARD_STATE& Keyboard, std::list<Entity*>& entity,
                   const Camera& camera, double dt, double vertical);
    // Tiles are drawn from a picture of the whole grid made once (the default), or one by one.
    void setTileCache(bool enabled);
    // Makes the picture of the whole grid for the current drawing target's kind of bitmap, if it
    // is not made yet; the first frame makes it otherwise. Costly: call it before play starts.
    void prepareTiles();
    // A mob may stand on the cell (x, y) only outside the player's row and column bands.
    static bool outsidePlayerBands(double x, double y, double sX, double sY);

    // ---- what the player hears and sees of the frame ----
    // This frame's events, for the application to play once the frame is drawn.
    const FrameEvents& getEvents() const { return events; }
    // A mob at (x, y) is heard when it stands on the screen or within two tiles of its edge.
    bool nearScreen(double x, double y, const Camera& camera, double sWidth, double sHeight) const;
    // Once the player's actor has left the list, a game is lost: a line saying so, with the
    // kill counter, is drawn centred over it every frame.
    bool playerFell(const std::list<Entity*>& entity) const;
    void drawLostMessage(ALLEGRO_FONT* font, double sWidth, double sHeight) const;
    // The line itself, for killed of all mobs.
    static void formatLostMessage(char* buffer, std::size_t bufferSize, int killed, int all);
    // While the player stands on lava it hisses again after this many seconds.
    static constexpr double lavaHissEvery = 1.0;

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
    // Population: the player's actor first, then the mobs.
    void mobs(std::list<Entity*>& entity, int screenWidth, int screenHeight);
    // A generator that paints into this world's grid with its textures.
    WorldGenerator generation() const;

    // The frame.
    static int endBelow(int limit, double bound);
    void drawTiles(const TileRange& range, const Camera& camera);
    void drawTilesOneByOne(const TileRange& range, const Camera& camera);
    bool buildTileCache();
    // One actor's turn: move, draw, hits, death. True when an actor left the list.
    bool actorTurn(Entity* ent, std::list<Entity*>& entity, ALLEGRO_KEYBOARD_STATE& Keyboard,
                   const Camera& camera, double dt, double vertical);
    // An actor's sprite and its bullets.
    void drawActor(Entity* ent, const Camera& camera, double vertical);

    // Event reporting from an actor's turn: its shots, a bullet hit, its death, its footing.
    void noteShots(const Entity* ent, int shotsBefore, const Camera& camera);
    void noteHit(const Entity* ent, const Camera& camera);
    void noteDeath(const Entity* ent, const Camera& camera);
    void noteFooting(const Entity* ent, double dt);
    bool heard(const Entity* ent, const Camera& camera) const;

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
    // Every actor created for this game, removed from the list or not.
    std::vector<Entity*> actors;
    // The player's actor, which the application follows; its death is no kill.
    Entity* hero = nullptr;
    ALLEGRO_BITMAP* tileCache = nullptr;
    bool useCache = true;
    bool tileCacheFailed = false;

    FrameEvents events;
    // The screen of the current frame, in pixels.
    double viewWidth = 0;
    double viewHeight = 0;
    bool playerOnLava = false;
    double lavaClock = 0;
};
