#pragma once

#include <allegro5/allegro.h>

#include "actors/Position.h"
#include "tiles/Block.h"

// A projectile in its owner's bullet list: flies straight until its range is flown,
// a non-walkable tile lies under its probe point, or it hits an actor.
class Bullet {
  public:
    // sStrenght: the bullet's strength, the health a hit takes.
    Bullet(ALLEGRO_BITMAP* sTexture, double sWidth, double sLength, double xPos, double yPos,
           double sStrenght, double sXVelocity, double sYVelocity, double sRange);
    ~Bullet();
    Bullet(const Bullet&) = delete;
    Bullet& operator=(const Bullet&) = delete;

    bool doesExist() const { return exist; }
    // Advances one frame over a grid of mapWidth columns and mapHeight rows.
    void move(Block*** map, double dt, int mapHeight, int mapWidth);
    void display(double xMove, double yMove, int mapHeight, int scale, int mapLength);

    double getXPos() const { return coordinates->getXPos(); }
    double getYPos() const { return coordinates->getYPos(); }
    double getXVelocity() const { return xVelocity; }
    double getYVelocity() const { return yVelocity; }
    double getDistance() const { return distance; }
    // The box in pixels.
    double boxWidth() const { return width; }
    double boxLength() const { return length; }

  private:
    // A hit test reads the bullet's box and strength, and a hit spends the bullet.
    friend class Entity;

    // The longest path flown between two tile tests: beyond any ordinary frame's flight
    // (about 0.24 tile at 60 frames a second, 0.33 for a diagonal shot fired while sprinting
    // on gravel), yet short enough that a stalled frame cannot skip a wall.
    static constexpr double maxPiece = 0.5;

    // One piece of flight: move, count the path, then the range test and the probe.
    void flyPiece(Block*** map, double dt, double speed, int mapHeight, int mapWidth);

    Position* coordinates;
    ALLEGRO_BITMAP* texture;
    double width;
    double length;
    double strenght; // strength: the health a hit takes
    double xVelocity;
    double yVelocity;
    double range;
    double distance;
    char direction;
    bool exist;
};
