#include "world/Population.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "actors/GameRandom.h"
#include "actors/Player.h"
#include "actors/Skeleton.h"
#include "actors/Zombie.h"
#include "tiles/Block.h"

namespace {

// The absolute value (modulus) of x.
double Modul(double x) {
    return x >= 0 ? x : -x;
}

// Hands a new actor to the game's list and to the world that owns it.
void adopt(std::list<Entity*>& entity, std::vector<Entity*>& made, Entity* actor) {
    made.push_back(actor);
    entity.push_back(actor);
}

} // namespace

Population::Population(Block*** map, int columns, int rows, double size, ALLEGRO_BITMAP* lava,
                       const ActorTextures& textures)
    : map(map), columns(columns), rows(rows), size(size), lava(lava), textures(textures) {}

bool Population::isOpenGround(double x, double y) const {
    Block* tile = map[(int)x][rows - (int)y];
    return tile->canWalk() && tile->getTexture() != lava;
}

bool Population::outsidePlayerBands(double x, double y, double sX, double sY) {
    return Modul(x - sX) >= 5 && Modul(y - sY) >= 5;
}

bool Population::isMobCell(double x, double y, double sX, double sY) const {
    return outsidePlayerBands(x, y, sX, sY) && isOpenGround(x, y);
}

bool Population::anyMobCell(double sX, double sY) const {
    for (int x = 2; x < columns; x++) {
        for (int y = 2; y < rows; y++) {
            if (isMobCell(x, y, sX, sY)) {
                return true;
            }
        }
    }
    return false;
}

void Population::place(std::list<Entity*>& entity, std::vector<Entity*>& made, int screenWidth,
                       int screenHeight, Entity*& hero, int& all, GameRandom& random,
                       int mobLimit) const {
    const int box = (int)(size * 0.5);

    // The path's first cell is always gravel inside the ring, so a player's cell exists.
    double x, y;
    do {
        x = random.next() % (columns - 3) + 2;
        y = random.next() % (rows - 3) + 2;
    } while (!isOpenGround(x, y));
    const double sX = x;
    const double sY = y;
    hero = new Player(textures.player, textures.bullet, 100, 3, 5, 10, 6, 10, 10, 20, x + 0.25,
                      y - 0.25, box, box, screenWidth, screenHeight);
    adopt(entity, made, hero);

    all = std::min((int)std::sqrt(columns * rows), mobLimit);
    // A world whose every open cell lies in the player's bands cannot take mobs; rather than
    // drawing candidates for ever, it is given as many as were placed.
    if (!anyMobCell(sX, sY)) {
        all = 0;
        return;
    }
    for (int placed = 0; placed < all; placed++) {
        do {
            x = random.next() % (columns - 2) + 2;
            y = random.next() % (rows - 2) + 2;
        } while (!isMobCell(x, y, sX, sY));
        if (random.next() % 5 <= 2) {
            adopt(entity, made,
                  new Zombie(textures.zombie, nullptr, 20, 3.5, 5, 5, 5, 5, x + 0.25, y - 0.25, box,
                             box, screenWidth, screenHeight));
        } else {
            adopt(entity, made,
                  new Skeleton(textures.skeleton, textures.bullet2, 15, 2.5, 2.5, 10, 5, 10,
                               x + 0.25, y - 0.25, box, box, screenWidth, screenHeight));
        }
    }
}
