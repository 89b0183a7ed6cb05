#include "actors/Zombie.h"

Zombie::Zombie(ALLEGRO_BITMAP* sEntityTexture, ALLEGRO_BITMAP* sBulletTexture, double sHealthPoints,
               double sSpeed, double sStrength, double sBulletSpeed, double sFireRate,
               double sRange, double xPos, double yPos, int sWidth, int sLength, int sMapWidth,
               int sMapHeight)
    : Entity(sEntityTexture, sBulletTexture, sHealthPoints, sSpeed, sStrength, sBulletSpeed,
             sFireRate, sRange, xPos, yPos, sWidth, sLength, sMapWidth, sMapHeight),
      // '\0' matches none of the keep tests, so the first active frame draws a fresh choice
      // and the zombie starts to wander at once.
      prevVertical('\0'), prevHorizontal('\0'), seePlayer(false) {}

void Zombie::move(const Controls&, ALLEGRO_BITMAP* lava, const std::list<Entity*>& entity,
                  Block*** map, double dt, double size, int mapHeight, int mapWidth,
                  GameRandom& random) {
    // A zombie holds on to its last choice for about 1000 frames.
    const WanderOdds odds{998, 998};
    if (!wanderOrChase(entity, lava, map, dt, size, mapHeight, mapWidth, odds, prevVertical,
                       prevHorizontal, seePlayer, random)) {
        return;
    }
    actualSpeed = baseSpeed;
}

void Zombie::display(int mapHeight, int, int scale, int xMove, int yMove, bool, bool, bool, bool) {
    drawWithHealthBar(mapHeight, scale, xMove, yMove);
}
