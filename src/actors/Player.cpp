#include "actors/Player.h"

#include <allegro5/allegro_primitives.h>

Player::Player(ALLEGRO_BITMAP* sEntityTexture, ALLEGRO_BITMAP* sBulletTexture, double sHealthPoints,
               double sSpeed, double sStrength, double sBulletSpeed, double sFireRate,
               double sRange, double sStamina, double sCapacity, double xPos, double yPos,
               int sWidth, int sLength, int sMapWidth, int sMapHeight)
    : Entity(sEntityTexture, sBulletTexture, sHealthPoints, sSpeed, sStrength, sBulletSpeed,
             sFireRate, sRange, xPos, yPos, sWidth, sLength, sMapWidth, sMapHeight),
      baseStamina(sStamina), actualStamina(sStamina), baseCapacity(sCapacity),
      actualCapacity(sCapacity), reloadTime(0.4), reload(0) {}

void Player::move(const Controls& controls, ALLEGRO_BITMAP*, const std::list<Entity*>& entity,
                  Block*** map, double dt, double size, int mapHeight, int mapWidth, GameRandom&) {
    // Sprint drains the pool while Shift is held, walking or not; it refills at half the rate.
    if (controls.has(Controls::Sprint)) {
        actualStamina -= dt;
        if (actualStamina > 0) {
            actualSpeed *= 2;
        } else {
            actualStamina = 0;
        }
    } else {
        actualStamina += dt / 2;
        if (actualStamina > baseStamina) {
            actualStamina = baseStamina;
        }
    }
    if (controls.has(Controls::Sneak)) {
        actualSpeed /= 1.5;
    }

    // A long frame is lived in slices as short as the pieces of a long step, so a tile's burn
    // and a touch are charged for the time the player really spends on that tile or against
    // that actor. An ordinary frame is one slice.
    const double frameSpeed = actualSpeed;
    const double slices = piecesOf(frameSpeed * dt);
    const double sliceDt = dt / slices;
    touched = false;
    for (double slice = 0; slice < slices; slice += 1) {
        actualSpeed = frameSpeed;
        stepOnTile(map, size, mapHeight, mapWidth, sliceDt);
        walk(controls, entity, map, sliceDt, size, mapHeight, mapWidth);
        if (touchesAnother(entity, map, size)) {
            touched = true;
            actualHealtPoints -= contactDamage * (sliceDt / referenceFrame);
        }
    }

    if (controls.fires() && actualCapacity > 0) {
        if (canShoot()) {
            actualCapacity -= 1;
        }
        shot(controls, size);
    }

    // One shot comes back every reloadTime; time beyond it is dropped.
    if (actualCapacity < baseCapacity) {
        reload += dt;
    }
    if (reload >= reloadTime) {
        actualCapacity += 1;
        reload = 0;
    }

    moveBullets(map, dt, mapHeight, mapWidth);
    coolDown(dt);
    actualSpeed = baseSpeed;
}

void Player::walk(const Controls& controls, const std::list<Entity*>& entity, Block*** map,
                  double dt, double size, int mapHeight, int mapWidth) {
    // Lava is walkable for the player.
    if (controls.has(Controls::WalkUp)) {
        step('w', actualSpeed * dt, entity, map, size, mapHeight, mapWidth, nullptr);
    } else if (controls.has(Controls::WalkDown)) {
        step('s', actualSpeed * dt, entity, map, size, mapHeight, mapWidth, nullptr);
    }
    if (controls.has(Controls::WalkRight)) {
        step('d', actualSpeed * dt, entity, map, size, mapHeight, mapWidth, nullptr);
    } else if (controls.has(Controls::WalkLeft)) {
        step('a', actualSpeed * dt, entity, map, size, mapHeight, mapWidth, nullptr);
    }
}

// Any other actor within 0.1 tile of a side, however many there are.
bool Player::touchesAnother(const std::list<Entity*>& entity, Block*** map, double size) {
    for (char side : {'w', 's', 'd', 'a'}) {
        if (collisionWithEntity(entity, map, size, side) != this) {
            return true;
        }
    }
    return false;
}

void Player::spriteCorner(int mapHeight, int mapWidth, int scale, int xMove, int yMove,
                          bool xLBorder, bool xRBorder, bool yUBorder, bool yDBorder, double& sx,
                          double& sy) const {
    // The parameters give the grid in tiles; the fields this->mapWidth and this->mapHeight
    // give the window in pixels. The camera centres the player unless held at an edge; held
    // at both, the world stands still on the screen and the player walks across it.
    double x = getXPos();
    double y = getYPos();
    if (xLBorder && xRBorder) {
        sx = x * scale + xMove;
    } else if (xLBorder) {
        sx = x * scale;
    } else if (xRBorder) {
        sx = this->mapWidth - (mapWidth - x) * scale;
    } else {
        sx = (this->mapWidth - width) / 2;
    }
    if (yUBorder && yDBorder) {
        sy = (mapHeight - y) * scale + yMove;
    } else if (yDBorder) {
        sy = this->mapHeight - y * scale;
    } else if (yUBorder) {
        sy = (mapHeight - y - 0.25) * scale;
    } else {
        sy = (this->mapHeight - length) / 2;
    }
}

void Player::display(int mapHeight, int mapWidth, int scale, int xMove, int yMove, bool xLBorder,
                     bool xRBorder, bool yUBorder, bool yDBorder) {
    double sx, sy;
    spriteCorner(mapHeight, mapWidth, scale, xMove, yMove, xLBorder, xRBorder, yUBorder, yDBorder,
                 sx, sy);
    al_draw_scaled_bitmap(entityTexture, 0, 0, al_get_bitmap_width(entityTexture),
                          al_get_bitmap_height(entityTexture), float(sx), float(sy), float(width),
                          float(length), 0);
}

void Player::displayBars(int mapHeight, int mapWidth, int scale, int xMove, int yMove,
                         bool xLBorder, bool xRBorder, bool yUBorder, bool yDBorder) {
    double sx, sy;
    spriteCorner(mapHeight, mapWidth, scale, xMove, yMove, xLBorder, xRBorder, yUBorder, yDBorder,
                 sx, sy);
    ALLEGRO_COLOR grey = al_map_rgb(128, 128, 128);
    if (actualCapacity < baseCapacity) {
        double top = sy - length / 4 + 4;
        double bottom = sy - length / 4 + 8;
        al_draw_filled_rectangle(float(sx), float(top), float(sx + width), float(bottom), grey);
        al_draw_filled_rectangle(float(sx), float(top), float(sx + width * reload / reloadTime),
                                 float(bottom), al_map_rgb(255, 255, 0));
    }
    double panel = sy + length;
    al_draw_filled_rectangle(float(sx), float(panel + 4), float(sx + width), float(panel + 16),
                             grey);
    al_draw_filled_rectangle(float(sx), float(panel + 4),
                             float(sx + width * actualHealtPoints / baseHealthPoints),
                             float(panel + 8), al_map_rgb(255, 0, 0));
    al_draw_filled_rectangle(float(sx), float(panel + 8),
                             float(sx + width * actualStamina / baseStamina), float(panel + 12),
                             al_map_rgb(0, 255, 0));
    al_draw_filled_rectangle(float(sx), float(panel + 12),
                             float(sx + width * actualCapacity / baseCapacity), float(panel + 16),
                             al_map_rgb(0, 0, 255));
}
