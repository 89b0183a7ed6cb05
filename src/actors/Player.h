#pragma once

#include "actors/Entity.h"

// The actor steered with the keyboard: W/A/S/D walk, arrows fire, left Shift sprints,
// left Ctrl sneaks; fires from a magazine that refills one shot every 0.4 s.
class Player : public Entity {
  public:
    Player(ALLEGRO_BITMAP* sEntityTexture, ALLEGRO_BITMAP* sBulletTexture, double sHealthPoints,
           double sSpeed, double sStrength, double sBulletSpeed, double sFireRate, double sRange,
           double sStamina, double sCapacity, double xPos, double yPos, int sWidth, int sLength,
           int sMapWidth, int sMapHeight);

    void move(ALLEGRO_KEYBOARD_STATE keyboard, ALLEGRO_BITMAP* lava,
              const std::list<Entity*>& entity, Block*** map, double dt, double size, int mapHeight,
              int mapWidth) override;
    void display(int mapHeight, int mapWidth, int scale, int xMove, int yMove, bool xLBorder,
                 bool xRBorder, bool yUBorder, bool yDBorder) override;

    double getStamina() const { return actualStamina; }
    double getCapacity() const { return actualCapacity; }

  private:
    double baseStamina;
    double actualStamina;
    double baseCapacity;
    double actualCapacity;
    double reloadTime;
    double reload;
};
