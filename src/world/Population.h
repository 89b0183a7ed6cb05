#pragma once

#include <list>
#include <vector>

#include <allegro5/allegro.h>

class GameRandom;

class Block;
class Entity;

// Places the actors of a new world: the player's actor on open ground, then the mobs outside
// the player's row and column bands, zombies and skeletons by a draw.
class Population {
  public:
    // The textures lent to the actors.
    struct ActorTextures {
        ALLEGRO_BITMAP* player;
        ALLEGRO_BITMAP* zombie;
        ALLEGRO_BITMAP* skeleton;
        ALLEGRO_BITMAP* bullet;  // the player's
        ALLEGRO_BITMAP* bullet2; // a skeleton's
    };

    // A grid of columns x rows tiles of `size` pixels, in which a tile whose texture is lava
    // is no place to stand.
    Population(Block*** map, int columns, int rows, double size, ALLEGRO_BITMAP* lava,
               const ActorTextures& textures);

    // A world of columns x rows tiles takes the square root of columns x rows mobs (50).
    // A shorter game places only the first of them, each where the whole world places it:
    // every mob's draws come after those of the mobs before it.
    static const int mostMobs = 50;

    // Appends the player's actor and then the mobs, at most mobLimit of them, to entity, and
    // every actor made to made, which owns them; the places and kinds are draws from random.
    // Sets hero to the player's actor and all to the number of mobs placed.
    void place(std::list<Entity*>& entity, std::vector<Entity*>& made, int screenWidth,
               int screenHeight, Entity*& hero, int& all, GameRandom& random,
               int mobLimit = mostMobs) const;

    // A mob may stand on the cell (x, y) only outside the player's row and column bands.
    static bool outsidePlayerBands(double x, double y, double sX, double sY);

  private:
    // The cell whose top edge lies on the line y in column x.
    bool isOpenGround(double x, double y) const;
    bool isMobCell(double x, double y, double sX, double sY) const;
    bool anyMobCell(double sX, double sY) const;

    Block*** map;
    int columns;
    int rows;
    double size;
    ALLEGRO_BITMAP* lava;
    ActorTextures textures;
};
