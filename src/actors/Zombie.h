#pragma once

#include "actors/Entity.h"

// The melee mob: wanders holding its direction for long, chases the player within 5 tiles
// at double speed; stone, lava and other actors stop it.
class Zombie : public Entity {
  public:
    Zombie(ALLEGRO_BITMAP* sEntityTexture, ALLEGRO_BITMAP* sBulletTexture, double sHealthPoints,
           double sSpeed, double sStrength, double sBulletSpeed, double sFireRate, double sRange,
           double xPos, double yPos, int sWidth, int sLength, int sMapWidth, int sMapHeight);

    void move(const Controls& controls, ALLEGRO_BITMAP* lava, const std::list<Entity*>& entity,
              Block*** map, double dt, double size, int mapHeight, int mapWidth,
              GameRandom& random) override;
    void display(int mapHeight, int mapWidth, int scale, int xMove, int yMove, bool xLBorder,
                 bool xRBorder, bool yUBorder, bool yDBorder) override;

    // The last vertical ('w', 's' or ' ') and horizontal ('d', 'a' or ' ') step, and
    // whether the player was within sight in the last active frame.
    char getPrevVertical() const { return prevVertical; }
    char getPrevHorizontal() const { return prevHorizontal; }
    bool getSeePlayer() const { return seePlayer; }

  private:
    char prevVertical;
    char prevHorizontal;
    bool seePlayer;
};
