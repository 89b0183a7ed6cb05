#include "actors/Skeleton.h"

Skeleton::Skeleton(ALLEGRO_BITMAP* sEntityTexture, ALLEGRO_BITMAP* sBulletTexture,
                   double sHealthPoints, double sSpeed, double sStrength, double sBulletSpeed,
                   double sFireRate, double sRange, double xPos, double yPos, int sWidth,
                   int sLength, int sMapWidth, int sMapHeight)
    : Entity(sEntityTexture, sBulletTexture, sHealthPoints, sSpeed, sStrength, sBulletSpeed,
             sFireRate, sRange, xPos, yPos, sWidth, sLength, sMapWidth, sMapHeight),
      // '\0' matches none of the keep tests, so the first active frame draws a fresh choice
      // and the skeleton starts to wander at once.
      prevVertical('\0'), prevHorizontal('\0'), seePlayer(false) {}

void Skeleton::move(const Controls&, ALLEGRO_BITMAP* lava, const std::list<Entity*>& entity,
                    Block*** map, double dt, double size, int mapHeight, int mapWidth,
                    GameRandom& random) {
    // A skeleton changes its mind far more often than a zombie.
    const WanderOdds odds{924, 974};
    if (!wanderOrChase(entity, lava, map, dt, size, mapHeight, mapWidth, odds, prevVertical,
                       prevHorizontal, seePlayer, random)) {
        return;
    }
    if (seePlayer && rest >= cooldown) {
        shot(entity.front(), size);
    }
    moveBullets(map, dt, mapHeight, mapWidth);
    coolDown(dt);
    actualSpeed = baseSpeed;
}

void Skeleton::display(int mapHeight, int, int scale, int xMove, int yMove, bool, bool, bool,
                       bool) {
    drawWithHealthBar(mapHeight, scale, xMove, yMove);
}

void Skeleton::shot(Entity* character, double size) {
    if (!canShoot()) {
        return;
    }
    double w = width / size;
    double l = length / size;
    double x = getXPos();
    double y = getYPos();
    double xVelocity = 0;
    double yVelocity = 0;
    double xStart = x;
    double yStart = y;

    // One of eight directions, with a dead zone of half a box on each axis.
    if (x > character->getXPos() + w / 2) {
        xStart -= w / 2;
        xVelocity = -actualBulletVelocity;
    } else if (x < character->getXPos() - w / 2) {
        xStart += w / 2;
        xVelocity = actualBulletVelocity;
    }
    if (y > character->getYPos() + l / 2) {
        yStart -= l / 2;
        yVelocity = -actualBulletVelocity;
    } else if (y < character->getYPos() - l / 2) {
        yStart += l / 2;
        yVelocity = actualBulletVelocity;
    }

    launch(xStart, yStart, xVelocity, yVelocity);
}
