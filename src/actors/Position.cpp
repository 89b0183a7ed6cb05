/*
 * Keeps a point's two coordinates, shifts them and measures straight-line distances, with no
 * bounds on the values.
 */
#include "actors/Position.h"

#include <cmath>

Position::Position(double x, double y) {
    setPos(x, y);
}

Position* Position::getPos() const {
    return new Position(xPos, yPos);
}

// other must not be null.
double Position::distance(const Position* other) const {
    return distance(other->xPos, other->yPos);
}

// From (1, 2) to (4, 6) this gives sqrt(9 + 16) = 5.
double Position::distance(double x, double y) const {
    return std::sqrt((xPos - x) * (xPos - x) + (yPos - y) * (yPos - y));
}

void Position::move(double xVec, double yVec) {
    xPos += xVec;
    yPos += yVec;
}

void Position::setPos(double x, double y) {
    xPos = x;
    yPos = y;
}
