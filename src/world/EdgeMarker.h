#pragma once

#include <list>

#include "world/Camera.h"

class Entity;

// A small arrow at the edge of the screen pointing toward a mob that is off screen, shown
// once few mobs remain so that the last ones can be found in a large world.
struct EdgeMarker {
    // Markers are shown while this many mobs or fewer remain.
    static constexpr int fewMobs = 5;
    // Pixels between the screen's edge and the marker's centre.
    static constexpr float inset = 24;
    // Its colour, a pink that no tile or actor has.
    static constexpr unsigned char red = 255, green = 64, blue = 160;

    float x = 0; // the marker's centre, in screen pixels
    float y = 0;
    float dx = 0; // the unit direction from the screen's centre toward the mob
    float dy = 0;

    // The marker for an actor whose box (half a tile square, top-left corner at the world
    // point (xPos, yPos)) lies on a world of rows rows of tiles of size pixels, seen through
    // camera on a screen of sWidth x sHeight pixels. False, and no marker, while any part of
    // the actor is on the screen.
    static bool toward(double xPos, double yPos, const Camera& camera, double size, int rows,
                       double sWidth, double sHeight, EdgeMarker& marker);

    // The markers for every mob of the list (all but hero) that is off screen, when fewMobs or
    // fewer mobs remain, written to markers (room for fewMobs); returns how many.
    static int forMobs(const std::list<Entity*>& entity, const Entity* hero, const Camera& camera,
                       double size, int rows, double sWidth, double sHeight,
                       EdgeMarker (&markers)[fewMobs]);

    // A filled arrowhead at (x, y) pointing along (dx, dy).
    void draw() const;
};
