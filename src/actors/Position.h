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
    // Nothing outside the class calls it; kept for the class's interface.
    double distance(double x, double y) const;
    void move(double xVec, double yVec);

  private:
    // The only classes that set a position outright.
    friend class Button;
    friend class Entity;
    void setPos(double x, double y);

    double xPos;
    double yPos;
};
