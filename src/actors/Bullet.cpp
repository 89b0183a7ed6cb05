#include "actors/Bullet.h"

#include <cmath>

#include "tiles/GridView.h"

Bullet::Bullet(ALLEGRO_BITMAP* sTexture, double sWidth, double sLength, double xPos, double yPos,
               double sStrenght, double sXVelocity, double sYVelocity, double sRange)
    : coordinates(new Position(xPos, yPos)), texture(sTexture), width(sWidth), length(sLength),
      strenght(sStrenght), xVelocity(sXVelocity), yVelocity(sYVelocity), range(sRange), distance(0),
      direction('\0'), exist(true) {}

Bullet::~Bullet() {
    delete coordinates;
}

void Bullet::move(Block*** map, double dt, int mapHeight, int mapWidth) {
    double speed = std::sqrt(xVelocity * xVelocity + yVelocity * yVelocity);
    double path = speed * dt;
    if (!(path > maxPiece)) {
        flyPiece(map, dt, speed, mapHeight, mapWidth);
        return;
    }
    // A stalled frame: fly in equal pieces, each tested, until the bullet is spent.
    double pieces = std::ceil(path / maxPiece);
    double pieceDt = dt / pieces;
    for (double piece = 0; piece < pieces && exist; piece += 1) {
        flyPiece(map, pieceDt, speed, mapHeight, mapWidth);
    }
}

void Bullet::flyPiece(Block*** map, double dt, double speed, int mapHeight, int mapWidth) {
    coordinates->move(xVelocity * dt, yVelocity * dt);
    distance += speed * dt;
    if (distance >= range) {
        exist = false;
        return;
    }
    // The wall probe: 0.275 tile right of and 0.225 tile below the top-left corner.
    double probeX = coordinates->getXPos() + 0.275;
    double probeY = coordinates->getYPos() - 0.225;
    Block* tile = GridView{map, mapWidth, mapHeight}.tileAt(std::floor(probeX),
                                                            mapHeight - std::floor(probeY) - 1);
    if (tile == nullptr || !tile->canWalk()) {
        exist = false;
    }
}

void Bullet::display(double xMove, double yMove, int, int scale, int mapLength) {
    // The sprite covers the hit box exactly, so a hit is where the player sees it.
    double left = scale * coordinates->getXPos() + xMove;
    double top = (mapLength - coordinates->getYPos()) * scale + yMove;
    al_draw_scaled_bitmap(texture, 0, 0, al_get_bitmap_width(texture),
                          al_get_bitmap_height(texture), float(left), float(top), float(width),
                          float(length), 0);
}
