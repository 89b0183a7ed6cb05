#pragma once

// A point with two real coordinates: tiles for actors and bullets, pixels for buttons.
class Position {
  public:
    Position(double x, double y);

    // A new copy on the heap; the caller owns it.
    Position* getPos() const;
    double getXPos() const { return xPos; }
    double getYPos() const { return yPos; }
    double distance(const Position* other) const;
    double distance(double x, double y) const;
    void move(double xVec, double yVec);

  private:
    friend class Button;
    friend class Entity;
    friend class Player;
    friend class Zombie;
    friend class Skeleton;
    void setPos(double x, double y);

    double xPos;
    double yPos;
};
