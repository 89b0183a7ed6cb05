#pragma once

#include "actors/Entity.h"

// The actor the player steers through its controls: it walks, fires along the arrows or toward
// an aim, sprints and sneaks; fires from a magazine that refills one shot every 0.4 s.
class Player : public Entity {
  public:
    Player(ALLEGRO_BITMAP* sEntityTexture, ALLEGRO_BITMAP* sBulletTexture, double sHealthPoints,
           double sSpeed, double sStrength, double sBulletSpeed, double sFireRate, double sRange,
           double sStamina, double sCapacity, double xPos, double yPos, int sWidth, int sLength,
           int sMapWidth, int sMapHeight);

    void move(const Controls& controls, ALLEGRO_BITMAP* lava, const std::list<Entity*>& entity,
              Block*** map, double dt, double size, int mapHeight, int mapWidth,
              GameRandom& random) override;
    // The sprite; its bars are drawn by displayBars, once every actor has been drawn.
    void display(int mapHeight, int mapWidth, int scale, int xMove, int yMove, bool xLBorder,
                 bool xRBorder, bool yUBorder, bool yDBorder) override;
    // Health, stamina and magazine in a panel below the sprite, the reload bar above it.
    void displayBars(int mapHeight, int mapWidth, int scale, int xMove, int yMove, bool xLBorder,
                     bool xRBorder, bool yUBorder, bool yDBorder) override;

    double getStamina() const { return actualStamina; }
    double getCapacity() const { return actualCapacity; }
    double getBaseStamina() const { return baseStamina; }
    double getBaseCapacity() const { return baseCapacity; }
    // How far the next shot's reload has run, 0 to 1, while the magazine is not full.
    double reloadShare() const { return reloadTime > 0 ? reload / reloadTime : 0; }
    // Another actor touched the player during its last move, and cost it health.
    bool wasTouched() const { return touched; }

    // Health a touch costs in one reference frame, however many actors touch.
    static constexpr double contactDamage = 0.125;

    // The sprite's top-left pixel: the middle of the window, or the world point where the camera
    // is held at an edge.
    void spriteCorner(int mapHeight, int mapWidth, int scale, int xMove, int yMove, bool xLBorder,
                      bool xRBorder, bool yUBorder, bool yDBorder, double& sx,
                      double& sy) const override;

  private:
    // This frame's vertical and horizontal steps, as the keys ask, over dt seconds.
    void walk(const Controls& controls, const std::list<Entity*>& entity, Block*** map, double dt,
              double size, int mapHeight, int mapWidth);
    bool touchesAnother(const std::list<Entity*>& entity, Block*** map, double size);

    double baseStamina;
    double actualStamina;
    double baseCapacity;
    double actualCapacity;
    double reloadTime;
    double reload;
    bool touched = false;
};
