#pragma once

#include "actors/Entity.h"

// The shooting mob: walks by the zombie's rules with livelier odds and, while the player is
// within 5 tiles, fires at it in one of eight directions.
class Skeleton : public Entity {
  public:
    Skeleton(ALLEGRO_BITMAP* sEntityTexture, ALLEGRO_BITMAP* sBulletTexture, double sHealthPoints,
             double sSpeed, double sStrength, double sBulletSpeed, double sFireRate, double sRange,
             double xPos, double yPos, int sWidth, int sLength, int sMapWidth, int sMapHeight);

    void move(const Controls& controls, ALLEGRO_BITMAP* lava, const std::list<Entity*>& entity,
              Block*** map, double dt, double size, int mapHeight, int mapWidth,
              GameRandom& random) override;
    void display(int mapHeight, int mapWidth, int scale, int xMove, int yMove, bool xLBorder,
                 bool xRBorder, bool yUBorder, bool yDBorder) override;

    void shot(Entity* character, double size);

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
