#include "actors/Entity.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <allegro5/allegro_primitives.h>

#include "actors/ActorGrid.h"
#include "tiles/GridView.h"

Entity::Entity(ALLEGRO_BITMAP* sEntityTexture, ALLEGRO_BITMAP* sBulletTexture, double sHealthPoints,
               double sSpeed, double sStrength, double sBulletVelocity, double sFireRate,
               double sRange, double xPos, double yPos, int sWidth, int sLength, int sMapWidth,
               int sMapHeight)
    : entityTexture(sEntityTexture), bulletTexture(sBulletTexture),
      coordinates(new Position(xPos, yPos)), baseHealthPoints(sHealthPoints),
      actualHealtPoints(sHealthPoints), baseStrength(sStrength), actualStrength(sStrength),
      baseBulletVelocity(sBulletVelocity), actualBulletVelocity(sBulletVelocity), baseRange(sRange),
      actualRange(sRange), baseSpeed(sSpeed), actualSpeed(sSpeed), fireRate(sFireRate),
      cooldown(1 / sFireRate), rest(cooldown), width(sWidth), length(sLength), mapWidth(sMapWidth),
      mapHeight(sMapHeight), viewWidth(sMapWidth) {}

Entity::~Entity() {
    for (Bullet* bullet : bullets) {
        delete bullet;
    }
    bullets.clear();
    delete coordinates;
}

void Entity::display(int, int, int, int, int, bool, bool, bool, bool) {}

void Entity::displayBars(int, int, int, int, int, bool, bool, bool, bool) {}

void Entity::spriteCorner(int mapHeight, int, int scale, int xMove, int yMove, bool, bool, bool,
                          bool, double& sx, double& sy) const {
    sx = getXPos() * scale + xMove;
    sy = (mapHeight - getYPos()) * scale + yMove;
}

void Entity::move(const Controls&, ALLEGRO_BITMAP*, const std::list<Entity*>&, Block***, double,
                  double, int, int, GameRandom&) {}

void Entity::shot(const Controls& controls, double size) {
    if (!canShoot()) {
        return;
    }
    double xVelocity = 0;
    double yVelocity = 0;
    double xStart = getXPos();
    double yStart = getYPos();

    // The actor's own walking adds half its speed.
    if (controls.has(Controls::WalkUp)) {
        yVelocity += actualSpeed / 2;
    } else if (controls.has(Controls::WalkDown)) {
        yVelocity -= actualSpeed / 2;
    }
    if (controls.has(Controls::WalkRight)) {
        xVelocity += actualSpeed / 2;
    } else if (controls.has(Controls::WalkLeft)) {
        xVelocity -= actualSpeed / 2;
    }

    if (controls.firesArrows()) {
        // The arrows aim; the bullet starts half a box towards each aimed side.
        if (controls.has(Controls::FireUp)) {
            yStart += length / size / 2;
            yVelocity += actualBulletVelocity;
        } else if (controls.has(Controls::FireDown)) {
            yStart -= length / size / 2;
            yVelocity -= actualBulletVelocity;
        }
        if (controls.has(Controls::FireRight)) {
            xStart += width / size / 2;
            xVelocity += actualBulletVelocity;
        } else if (controls.has(Controls::FireLeft)) {
            xStart -= width / size / 2;
            xVelocity -= actualBulletVelocity;
        }
    } else if (controls.has(Controls::FireAim)) {
        // Toward the aim at the bullet speed, the bullet's box (a third of the actor's) centred
        // on the actor's middle.
        xStart += width / size / 3;
        yStart -= length / size / 3;
        double xAim, yAim;
        controls.aimVector(xAim, yAim);
        xVelocity += actualBulletVelocity * xAim;
        yVelocity += actualBulletVelocity * yAim;
    }

    launch(xStart, yStart, xVelocity, yVelocity);
}

void Entity::launch(double xStart, double yStart, double xVelocity, double yVelocity) {
    // A bullet without velocity would never fly its range and never leave the list.
    if (xVelocity == 0 && yVelocity == 0) {
        return;
    }
    bullets.push_back(new Bullet(bulletTexture, width / 3, length / 3, xStart, yStart,
                                 actualStrength, xVelocity, yVelocity, actualRange));
    shotsFired++;
    rest = 0;
}

Bullet* Entity::hited(const std::list<Bullet*>& enemysBullet, double size) {
    double x1 = getXPos();
    double x2 = x1 + width / size;
    double y1 = getYPos();
    double y2 = y1 - length / size;
    for (Bullet* bullet : enemysBullet) {
        // A spent bullet waits in its owner's list until the owner's next move: it hits nothing.
        if (!bullet->exist) {
            continue;
        }
        // The pre-test compares tiles with the bare pixel width: in play it lets nearly all
        // bullets through to the box test.
        if (coordinates->distance(bullet->coordinates) > 1.5 * width) {
            continue;
        }
        double bulletX1 = bullet->coordinates->getXPos();
        double bulletX2 = bulletX1 + bullet->width / size;
        double bulletY1 = bullet->coordinates->getYPos();
        double bulletY2 = bulletY1 - bullet->length / size;
        if (x1 <= bulletX2 && bulletX1 <= x2 && bulletY2 <= y1 && y2 <= bulletY1) {
            return bullet;
        }
    }
    return nullptr;
}

void Entity::getDamage(Bullet* bullet) {
    bullet->exist = false;
    actualHealtPoints -= bullet->strenght;
}

Entity* Entity::collisionWithEntity(const std::list<Entity*>& entity, Block***, double size,
                                    char direction) {
    double x1 = getXPos();
    double x2 = x1 + width / size;
    double y1 = getYPos();
    double y2 = y1 - length / size;
    if (neighbours != nullptr && neighbours->count() == (int)entity.size()) {
        // Only an actor whose corner lies within a box and 0.1 tile of this one can touch it
        // (the first test of touchesOnSide); the margin keeps rounding on the safe side.
        const double reachX = width / size + 0.1 + ActorGrid::margin;
        const double reachY = length / size + 0.1 + ActorGrid::margin;
        for (Entity* other :
             neighbours->actorsNear(x1 - reachX, x1 + reachX, y1 - reachY, y1 + reachY)) {
            if (other != this && touchesOnSide(other, x1, x2, y1, y2, size, direction)) {
                return other;
            }
        }
        return this;
    }
    for (Entity* other : entity) {
        if (other != this && touchesOnSide(other, x1, x2, y1, y2, size, direction)) {
            return other;
        }
    }
    return this;
}

bool Entity::touchesOnSide(const Entity* other, double x1, double x2, double y1, double y2,
                           double size, char direction) const {
    // The other box is measured with this actor's size: all actors share one in play.
    double otherX1 = other->getXPos();
    double otherX2 = otherX1 + width / size;
    double otherY1 = other->getYPos();
    double otherY2 = otherY1 - length / size;
    // Every direction's test below needs the boxes within 0.1 tile of each other on both
    // axes; most actors are far away, and this settles them at once.
    if (otherX1 - 0.1 > x2 || x1 > otherX2 + 0.1 || otherY2 - 0.1 > y1 || y2 > otherY1 + 0.1) {
        return false;
    }
    bool xOverlap = (otherX1 <= x2 && x2 < otherX2) || (otherX1 <= x1 && x1 <= otherX2);
    bool yOverlap = (otherY2 <= y2 && y2 <= otherY1) || (otherY2 <= y1 && y1 <= otherY1);
    // The leading edge may be up to 0.1 tile short of the other box.
    bool touches = false;
    switch (direction) {
    case 'w':
        touches = otherY2 - 0.1 <= y1 && y1 <= otherY1 && xOverlap;
        break;
    case 's':
        touches = otherY2 <= y2 && y2 <= otherY1 + 0.1 && xOverlap;
        break;
    case 'd':
        touches = otherX1 - 0.1 <= x2 && x2 <= otherX2 && yOverlap;
        break;
    case 'a':
        touches = otherX1 <= x1 && x1 <= otherX2 + 0.1 && yOverlap;
        break;
    }
    // The distance pre-test compares tiles with the bare pixel width, so in play it
    // refuses almost nothing; it is made last because it is the dearest.
    return touches && coordinates->distance(other->coordinates) <= 1.5 * width;
}

bool Entity::leadingTiles(Block*** map, double scale, int mapHeight, int mapWidth, char direction,
                          Block*& first, Block*& second) const {
    double x = getXPos();
    double y = getYPos();
    // floor equals truncation inside the world and keeps cells beyond its edges outside.
    double left = std::floor(x);
    double right = std::floor(x + width / scale);
    double top = mapHeight - std::floor(y) - 1;
    double bottom = mapHeight - std::floor(y + length / scale);
    const GridView grid{map, mapWidth, mapHeight};
    switch (direction) {
    case 'w':
        first = grid.tileAt(left, top);
        second = grid.tileAt(right, top);
        return true;
    case 's':
        first = grid.tileAt(left, bottom);
        second = grid.tileAt(right, bottom);
        return true;
    case 'd':
        first = grid.tileAt(right, top);
        second = grid.tileAt(right, bottom);
        return true;
    case 'a':
        first = grid.tileAt(left, top);
        second = grid.tileAt(left, bottom);
        return true;
    }
    return false;
}

bool Entity::collision(Block*** map, double scale, int mapHeight, int mapWidth, char direction) {
    Block* first = nullptr;
    Block* second = nullptr;
    if (!leadingTiles(map, scale, mapHeight, mapWidth, direction, first, second)) {
        return false;
    }
    if (first == nullptr || !first->canWalk()) {
        return true;
    }
    return second == nullptr || !second->canWalk();
}

Block* Entity::tileUnderCentre(Block*** map, double size, int mapHeight, int mapWidth) const {
    double column = std::floor(getXPos() + width / size / 2);
    double row = std::floor(mapHeight - getYPos() + length / size / 2);
    return GridView{map, mapWidth, mapHeight}.tileAt(column, row);
}

void Entity::stepOnTile(Block*** map, double size, int mapHeight, int mapWidth, double dt) {
    Block* tile = tileUnderCentre(map, size, mapHeight, mapWidth);
    if (tile == nullptr) {
        return;
    }
    // A tile states its harm for one reference frame; the time on it decides how much is taken.
    double health = actualHealtPoints;
    tile->on_step(actualSpeed, health);
    actualHealtPoints -= (actualHealtPoints - health) * (dt / referenceFrame);
}

double Entity::piecesOf(double distance) {
    return distance > maxPiece ? std::ceil(distance / maxPiece) : 1;
}

void Entity::step(char direction, double distance, const std::list<Entity*>& entity, Block*** map,
                  double size, int mapHeight, int mapWidth, ALLEGRO_BITMAP* lavaWall) {
    if (!(distance > maxPiece)) {
        stepPiece(direction, distance, entity, map, size, mapHeight, mapWidth, lavaWall);
        return;
    }
    // A stalled frame: walk in equal pieces, each tested, up to the first block.
    double pieces = piecesOf(distance);
    double piece = distance / pieces;
    for (double done = 0; done < pieces; done += 1) {
        if (stepPiece(direction, piece, entity, map, size, mapHeight, mapWidth, lavaWall)) {
            return;
        }
    }
}

bool Entity::stepPiece(char direction, double distance, const std::list<Entity*>& entity,
                       Block*** map, double size, int mapHeight, int mapWidth,
                       ALLEGRO_BITMAP* lavaWall) {
    double w = width / size;
    double l = length / size;
    const double startX = getXPos();
    const double startY = getYPos();
    switch (direction) {
    case 'w':
        coordinates->move(0, distance);
        break;
    case 's':
        coordinates->move(0, -distance);
        break;
    case 'd':
        coordinates->move(distance, 0);
        break;
    case 'a':
        coordinates->move(-distance, 0);
        break;
    }

    bool tileBlock = collision(map, size, mapHeight, mapWidth, direction);
    if (!tileBlock && lavaWall != nullptr) {
        Block* leading = nullptr;
        Block* other = nullptr;
        leadingTiles(map, size, mapHeight, mapWidth, direction, leading, other);
        tileBlock = leading != nullptr && leading->getTexture() == lavaWall;
    }
    // Snap the leading edge back to 0.001 tile short of the blocking tile's boundary.
    if (tileBlock) {
        double x = getXPos();
        double y = getYPos();
        switch (direction) {
        case 'w':
            coordinates->setPos(x, std::floor(y) - 0.001);
            break;
        case 's':
            coordinates->setPos(x, std::floor(y) + 1.001 - l);
            break;
        case 'd':
            coordinates->setPos(std::floor(x) + w - 0.001, y);
            break;
        case 'a':
            coordinates->setPos(std::floor(x) + 1.001, y);
            break;
        }
    }

    // Then 0.001 tile short of an actor the box runs into.
    Entity* touched = collisionWithEntity(entity, map, size, direction);
    if (touched != this) {
        double x = getXPos();
        double y = getYPos();
        switch (direction) {
        case 'w':
            coordinates->setPos(x, touched->getYPos() - l - 0.001);
            break;
        case 's':
            coordinates->setPos(x, touched->getYPos() + l + 0.001);
            break;
        case 'd':
            coordinates->setPos(touched->getXPos() - w - 0.001, y);
            break;
        case 'a':
            coordinates->setPos(touched->getXPos() + w + 0.001, y);
            break;
        }
    }

    // Each snap takes for granted that the leading edge has just crossed into what blocks it.
    // A box that already overlapped it (a mob standing on lava, two mobs placed on one cell)
    // is thrown back by up to a tile instead, possibly into stone and on out of the world:
    // such a step leaves the box where it began.
    bool blocked = tileBlock || touched != this;
    if (blocked && (collision(map, size, mapHeight, mapWidth, 'w') ||
                    collision(map, size, mapHeight, mapWidth, 's'))) {
        coordinates->setPos(startX, startY);
    }
    return blocked;
}

Entity::Wander Entity::wanderChoice(char previous, char forward, char backward, WanderOdds odds,
                                    GameRandom& random) {
    if (previous == forward && random.next() % 1000 <= odds.keepStep) {
        return Wander::Forward;
    }
    if (previous == backward && random.next() % 1000 <= odds.keepStep) {
        return Wander::Backward;
    }
    if (previous == ' ' && random.next() % 1000 <= odds.keepStill) {
        return Wander::None;
    }
    // A fresh code from 0 to 9: 0-3 forward, 4-7 backward, 8-9 none.
    const int code = random.next() % 10;
    if (code <= 3) {
        return Wander::Forward;
    }
    if (code <= 7) {
        return Wander::Backward;
    }
    return Wander::None;
}

double Entity::activityDistance(int viewWidth, double size) {
    return (2 * std::max(viewWidth, fullViewWidth)) / size;
}

bool Entity::wanderOrChase(const std::list<Entity*>& entity, ALLEGRO_BITMAP* lava, Block*** map,
                           double dt, double size, int mapHeight, int mapWidth, WanderOdds odds,
                           char& prevVertical, char& prevHorizontal, bool& seePlayer,
                           GameRandom& random) {
    if (entity.empty()) {
        return false;
    }
    Entity* player = entity.front();
    double distance = player->coordinates->distance(coordinates);
    // Far from the player a mob is frozen.
    if (distance > activityDistance(viewWidth, size)) {
        return false;
    }
    seePlayer = distance <= 5.0;

    int walk = random.next() % 10;
    if (seePlayer) {
        actualSpeed *= 2;
    } else if (walk == 0) {
        actualSpeed *= 1.5;
    } else if (walk == 1) {
        actualSpeed /= 1.5;
    }
    stepOnTile(map, size, mapHeight, mapWidth, dt);

    // While chasing, the choices are drawn but only the player's position counts.
    const Wander vertical = wanderChoice(prevVertical, 'w', 's', odds, random);
    if ((seePlayer && player->getYPos() > getYPos()) ||
        (!seePlayer && vertical == Wander::Forward)) {
        prevVertical = 'w';
        step('w', actualSpeed * dt, entity, map, size, mapHeight, mapWidth, lava);
    } else if ((seePlayer && getYPos() > player->getYPos()) ||
               (!seePlayer && vertical == Wander::Backward)) {
        prevVertical = 's';
        step('s', actualSpeed * dt, entity, map, size, mapHeight, mapWidth, lava);
    } else {
        prevVertical = ' ';
    }

    const Wander horizontal = wanderChoice(prevHorizontal, 'd', 'a', odds, random);
    if ((seePlayer && player->getXPos() > getXPos()) ||
        (!seePlayer && horizontal == Wander::Forward)) {
        prevHorizontal = 'd';
        step('d', actualSpeed * dt, entity, map, size, mapHeight, mapWidth, lava);
    } else if ((seePlayer && getXPos() > player->getXPos()) ||
               (!seePlayer && horizontal == Wander::Backward)) {
        prevHorizontal = 'a';
        step('a', actualSpeed * dt, entity, map, size, mapHeight, mapWidth, lava);
    } else {
        prevHorizontal = ' ';
    }
    return true;
}

void Entity::moveBullets(Block*** map, double dt, int mapHeight, int mapWidth) {
    for (auto it = bullets.begin(); it != bullets.end(); ++it) {
        (*it)->move(map, dt, mapHeight, mapWidth);
        if (!(*it)->doesExist()) {
            delete *it;
            bullets.erase(it);
            return;
        }
    }
}

void Entity::coolDown(double dt) {
    if (cooldown > rest) {
        rest += dt;
    }
}

void Entity::drawWithHealthBar(int mapHeight, int scale, int xMove, int yMove) {
    double sx = getXPos() * scale + xMove;
    double sy = (mapHeight - getYPos()) * scale + yMove;
    // Drawn only within one sprite of the window (the fields hold the window's size).
    bool nearWindow = -width <= sx && sx <= this->mapWidth + width && -length <= sy &&
                      sy <= this->mapHeight + length;
    if (!nearWindow) {
        return;
    }
    double barTop = sy + length + 5;
    double barBottom = sy + length + 10;
    al_draw_filled_rectangle(float(sx), float(barTop), float(sx + width), float(barBottom),
                             al_map_rgb(0, 0, 0));
    al_draw_filled_rectangle(float(sx), float(barTop),
                             float(sx + width * actualHealtPoints / baseHealthPoints),
                             float(barBottom), al_map_rgb(255, 0, 0));
    al_draw_scaled_bitmap(entityTexture, 0, 0, al_get_bitmap_width(entityTexture),
                          al_get_bitmap_height(entityTexture), float(sx), float(sy), float(width),
                          float(length), 0);
}
