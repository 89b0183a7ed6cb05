#pragma once

#include <list>

#include <allegro5/allegro.h>

#include "actors/Bullet.h"
#include "actors/GameRandom.h"
#include "actors/Position.h"
#include "input/Controls.h"
#include "tiles/Block.h"

class ActorGrid;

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
    // What the actor shows over every actor of the frame (the player's bars); drawn after the
    // last actor. Nothing by default.
    virtual void displayBars(int mapHeight, int mapWidth, int scale, int xMove, int yMove,
                             bool xLBorder, bool xRBorder, bool yUBorder, bool yDBorder);
    // One frame of the actor's own behaviour; a mob's choices are draws from the game's
    // random stream.
    virtual void move(const Controls& controls, ALLEGRO_BITMAP* lava,
                      const std::list<Entity*>& entity, Block*** map, double dt, double size,
                      int mapHeight, int mapWidth, GameRandom& random);

    // Fires one bullet as the controls aim it, if the cooldown allows: along the arrows asked
    // for, else from the actor's middle toward the aim direction; the actor's walking adds half
    // its speed.
    void shot(const Controls& controls, double size);
    // Hit by: the first of another actor's bullets (enemysBullet) that overlaps this actor's
    // box, or null.
    Bullet* hited(const std::list<Bullet*>& enemysBullet, double size);
    // Takes a hit: loses the bullet's strength in health and spends the bullet.
    void getDamage(Bullet* bullet);

    Position* getPos() const { return coordinates->getPos(); }
    double getXPos() const { return coordinates->getXPos(); }
    double getYPos() const { return coordinates->getYPos(); }
    double getHealth() const { return actualHealtPoints; }
    double getBaseHealth() const { return baseHealthPoints; }
    // The box in pixels, and the sprite drawn over it.
    double boxWidth() const { return width; }
    double boxLength() const { return length; }
    ALLEGRO_BITMAP* getTexture() const { return entityTexture; }
    // The sprite's top-left pixel in the view, for the parameters display takes: where the
    // world point of its box falls; the player's centres itself unless the camera is held.
    virtual void spriteCorner(int mapHeight, int mapWidth, int scale, int xMove, int yMove,
                              bool xLBorder, bool xRBorder, bool yUBorder, bool yDBorder,
                              double& sx, double& sy) const;
    const std::list<Bullet*>& getBullets() const { return bullets; }
    // How many bullets this actor has fired since it was made.
    int getShotsFired() const { return shotsFired; }
    // The view's new size in pixels (the screen's divided by its scale), where the actor
    // centres itself while the camera follows; the one size the actors' rules read.
    void setScreenSize(int width, int height) {
        mapWidth = width;
        mapHeight = height;
    }
    // The view's size in pixels, where the actor centres itself and is drawn.
    int getViewWidth() const { return mapWidth; }
    int getViewHeight() const { return mapHeight; }
    // The width in pixels of the game's view as the game logic sees it, at first the window's
    // view: a game played again gets the width it was played with, whatever window shows it.
    void setViewWidth(int width) { viewWidth = width; }
    // A mob farther than this from the player, in tiles, stands still: two view widths, but
    // never less than a 1920-pixel view's, so that a small window plays the same game.
    static double activityDistance(int viewWidth, double size);
    static constexpr int fullViewWidth = 1920;
    // The tile under the centre of the box (null outside the grid): the one that acts on it.
    Block* tileUnderCentre(Block*** map, double size, int mapHeight, int mapWidth) const;

    // From now on the actors this one runs into are looked for in the grid, lent, which holds
    // the actors of the list its moves are given, where they stand (null: the whole list).
    void findNeighboursIn(ActorGrid* grid) { neighbours = grid; }

    // The frame that harm per frame is stated for (a tile's burn, a touch): a frame of dt
    // seconds takes dt / referenceFrame times that harm, so health is lost at the same rate per
    // second at any frame rate.
    static constexpr double referenceFrame = 1.0 / 60;

  protected:
    Entity* collisionWithEntity(const std::list<Entity*>& entity, Block*** map, double size,
                                char direction);
    // mapWidth bounds the column index: a tile outside the grid counts as not walkable.
    bool collision(Block*** map, double scale, int mapHeight, int mapWidth, char direction);

    // How long a wandering mob holds on to its last choice: it keeps a step while
    // a draw % 1000 <= keepStep and keeps standing while a draw % 1000 <= keepStill.
    struct WanderOdds {
        int keepStep;
        int keepStill;
    };

    // A shot is possible: the actor has a bullet texture and its cooldown has run out.
    bool canShoot() const { return bulletTexture != nullptr && rest >= cooldown; }
    // The tile under the centre of the box acts on this frame's speed, and on its health for a
    // time of dt seconds.
    void stepOnTile(Block*** map, double size, int mapHeight, int mapWidth, double dt);
    // How many pieces of at most maxPiece tiles a walk of `distance` tiles is made in.
    static double piecesOf(double distance);
    // One step of `distance` tiles towards `direction` (w, s, d or a): move, then snap back from
    // a blocking tile, then from a touched actor. A tile whose texture is lavaWall blocks too
    // when it lies under the leading corner (null: lava is walkable).
    void step(char direction, double distance, const std::list<Entity*>& entity, Block*** map,
              double size, int mapHeight, int mapWidth, ALLEGRO_BITMAP* lavaWall);
    // A mob's frame up to its two steps: activity radius, sight, speed, tile effect, then the
    // vertical and the horizontal step, wandering by `odds` or chasing the list's first actor.
    // Returns false, having done nothing, when that actor is beyond the activity radius.
    bool wanderOrChase(const std::list<Entity*>& entity, ALLEGRO_BITMAP* lava, Block*** map,
                       double dt, double size, int mapHeight, int mapWidth, WanderOdds odds,
                       char& prevVertical, char& prevHorizontal, bool& seePlayer,
                       GameRandom& random);
    // Moves every bullet in order; the first spent one is destroyed and ends the pass.
    void moveBullets(Block*** map, double dt, int mapHeight, int mapWidth);
    // Fires a bullet of a third of the box from (xStart, yStart) and restarts the cooldown;
    // a bullet that would not move is not fired.
    void launch(double xStart, double yStart, double xVelocity, double yVelocity);
    // rest grows until it reaches the cooldown.
    void coolDown(double dt);
    // A mob's drawing: sprite and health bar, only when near the window.
    void drawWithHealthBar(int mapHeight, int scale, int xMove, int yMove);

    ALLEGRO_BITMAP* entityTexture;
    ALLEGRO_BITMAP* bulletTexture;
    Position* coordinates;
    std::list<Bullet*> bullets;
    double baseHealthPoints;
    double actualHealtPoints; // this frame's health points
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
    // The view's size in pixels, not the grid's.
    int mapWidth;
    int mapHeight;
    int viewWidth;
    int shotsFired = 0;

  private:
    // Whether this actor's box, from (x1, y1) to (x2, y2), touches the other's on its side
    // for direction; the other box is measured with this actor's size.
    bool touchesOnSide(const Entity* other, double x1, double x2, double y1, double y2, double size,
                       char direction) const;
    ActorGrid* neighbours = nullptr;

    // The longest stretch walked between two blocking tests, so a long frame cannot skip a wall.
    static constexpr double maxPiece = 0.25;

    // The tiles under the two corners of the leading side for `direction`, the leading corner
    // first (null outside the grid). False for a letter other than w, s, d and a.
    bool leadingTiles(Block*** map, double scale, int mapHeight, int mapWidth, char direction,
                      Block*& first, Block*& second) const;
    // One piece of a step; true when a tile or an actor stopped it.
    bool stepPiece(char direction, double distance, const std::list<Entity*>& entity, Block*** map,
                   double size, int mapHeight, int mapWidth, ALLEGRO_BITMAP* lavaWall);
    // Which way a wandering mob steps on one axis.
    enum class Wander { Forward, Backward, None };
    // The previous letter kept by its keep test, else a fresh draw.
    static Wander wanderChoice(char previous, char forward, char backward, WanderOdds odds,
                               GameRandom& random);
};
