#pragma once

#include <list>

#include <allegro5/allegro.h>

#include "Block.h"
#include "Bullet.h"
#include "Position.h"

// Base of every actor: position, box, statistics (base and actual), shooting cadence and
// the bullets it has fired. Owns its position and its bullets; textures are borrowed.
//
// The lists handed to move, hited and collisionWithEntity are only read, so they are taken
// by const reference: the caller's unchanged list is exactly the copy it would have made.
class Entity {
  public:
    Entity(ALLEGRO_BITMAP* sEntityTexture, ALLEGRO_BITMAP* sBulletTexture, double sHealthPoints,
           double sSpeed, double sStrength, double sBulletVelocity, double sFireRate, double sRange,
           double xPos, double yPos, int sWidth, int sLength, int sMapWidth, int sMapHeight);
    virtual ~Entity();
    Entity(const Entity&) = delete;
    Entity& operator=(const Entity&) = delete;

    virtual void display(int mapHeight, int mapWidth, int scale, int xMove, int yMove,
                         bool xLBorder, bool xRBorder, bool yUBorder, bool yDBorder);
    virtual void move(ALLEGRO_KEYBOARD_STATE keyboard, ALLEGRO_BITMAP* lava,
                      const std::list<Entity*>& entity, Block*** map, double dt, double size,
                      int mapHeight, int mapWidth);

    void shot(ALLEGRO_KEYBOARD_STATE keyboard, double size);
    Bullet* hited(const std::list<Bullet*>& enemysBullet, double size);
    void getDamage(Bullet* bullet);

    Position* getPos() const { return coordinates->getPos(); }
    double getXPos() const { return coordinates->getXPos(); }
    double getYPos() const { return coordinates->getYPos(); }
    double getHealth() const { return actualHealtPoints; }
    const std::list<Bullet*>& getBullets() const { return bullets; }

  protected:
    Entity* collisionWithEntity(const std::list<Entity*>& entity, Block*** map, double size,
                                char direction);
    // mapWidth bounds the column index: a tile outside the grid counts as not walkable.
    bool collision(Block*** map, double scale, int mapHeight, int mapWidth, char direction);

    ALLEGRO_BITMAP* entityTexture;
    ALLEGRO_BITMAP* bulletTexture;
    Position* coordinates;
    std::list<Bullet*> bullets;
    double baseHealthPoints;
    double actualHealtPoints;
    double baseStrength;
    double actualStrength;
    double baseBulletVelocity;
    double actualBulletVelocity;
    double baseRange;
    double actualRange;
    double baseSpeed;
    double actualSpeed;
    double fireRate;
    double cooldown;
    double rest;
    double width;
    double length;
    int mapWidth;
    int mapHeight;
};
