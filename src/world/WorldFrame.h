#pragma once

#include <cstddef>
#include <list>

#include <allegro5/allegro.h>
#include <allegro5/allegro_font.h>

#include "world/Camera.h"
#include "world/FrameEvents.h"
#include "world/FrameReport.h"
#include "world/TileLayer.h"

class Block;
class Entity;

// One frame of a game's world after another: places the camera on the player, draws the tiles
// it shows and the kill counter, runs the actors' pass with its hits and deaths, points at the
// last few mobs off screen, reports what the player hears and, once the player has fallen,
// says that the game is lost.
class WorldFrame {
  public:
    // Tiles of size pixels on a grid of columns x rows (map[column][row], row 0 at the top);
    // hero is the player's actor and all the number of mobs placed.
    WorldFrame(Block*** map, int columns, int rows, double size, ALLEGRO_BITMAP* lava, Entity* hero,
               int all);
    void display(ALLEGRO_KEYBOARD_STATE Keyboard, ALLEGRO_FONT* font, std::list<Entity*>& entity,
                 double xPlayerPos, double yPlayerPos, double horizontal, double vertical,
                 double dt, double sWidth, double sHeight);

    int getAll() const { return all; }
    int getKilled() const { return killed; }

    // Rows [firstRow, endRow) and columns [firstColumn, endColumn) of the grid drawn in a frame.
    using TileRange = TileLayer::TileRange;
    Camera placeCamera(double xPlayerPos, double yPlayerPos, double horizontal, double vertical,
                       double sWidth, double sHeight) const;
    TileRange visibleTiles(double xPlayerPos, double yPlayerPos, double horizontal,
                           double vertical) const;
    // The actors' part of a frame: each actor in list order moves, draws itself and its
    // bullets, takes the other actors' hits and may die; the first death ends the pass.
    void actorPass(ALLEGRO_KEYBOARD_STATE& Keyboard, std::list<Entity*>& entity,
                   const Camera& camera, double dt, double vertical);
    // Tiles are drawn from the atlas of their textures (the default), or each by its own tile.
    void setTilesOneByOne(bool enabled) { tiles.setOneByOne(enabled); }
    // Makes the tiles' atlas for the current drawing target's kind of bitmap, if it is not made
    // yet; the first frame makes it otherwise.
    void prepareTiles() { tiles.prepare(); }
    bool tilesDrawOpaque() const { return tiles.drawsOpaque(); }

    // ---- what the player hears and sees of the frame ----
    // This frame's events, for the application to play once the frame is drawn.
    const FrameEvents& getEvents() const { return report.events(); }
    // A mob at (x, y) is heard when it stands on the screen or within two tiles of its edge.
    bool nearScreen(double x, double y, const Camera& camera, double sWidth, double sHeight) const {
        return report.nearScreen(x, y, camera, sWidth, sHeight);
    }
    // Once the player's actor has left the list, a game is lost: a line saying so, with the
    // kill counter, is drawn centred over it every frame.
    bool playerFell(const std::list<Entity*>& entity) const;
    void drawLostMessage(ALLEGRO_FONT* font, double sWidth, double sHeight) const;
    // The line itself, for killed of all mobs.
    static void formatLostMessage(char* buffer, std::size_t bufferSize, int killed, int all);

  private:
    static int endBelow(int limit, double bound);
    // One actor's turn: move, draw, hits, death. True when an actor left the list.
    bool actorTurn(Entity* ent, std::list<Entity*>& entity, ALLEGRO_KEYBOARD_STATE& Keyboard,
                   const Camera& camera, double dt, double vertical);
    // An actor's sprite and its bullets.
    void drawActor(Entity* ent, const Camera& camera, double vertical);

    Block*** map;
    int width_size;
    int height_size;
    double size;
    ALLEGRO_BITMAP* lava;
    // The player's actor, which the application follows; its death is no kill.
    Entity* hero;
    int all;
    int killed = 0;
    TileLayer tiles;
    FrameReport report;
};
