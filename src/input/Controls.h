#pragma once

#include <cmath>
#include <cstdint>

// What an actor is told to do in one game frame: walk (up, down, left, right), sprint, sneak,
// and fire, either along the arrows' eight directions or toward an aim direction. A plain value
// of no device's type: the key map, the pads and the mouse make it, the actors read it, and a
// replay keeps it as its bits and its aim.
//
// The aim is one of aimSteps directions: the points (x, y) with max(|x|, |y|) = aimSide, on the
// edge of a square, numbered anticlockwise from (aimSide, 0), pointing right (y grows upwards,
// as in the world). No two neighbours are more than 1/aimSide radian apart, finer than 1/4096 of
// a turn, and the unit vector follows from whole numbers and one square root, which every
// machine rounds alike.
struct Controls {
    enum Bit : uint16_t {
        WalkUp = 1 << 0,
        WalkDown = 1 << 1,
        WalkLeft = 1 << 2,
        WalkRight = 1 << 3,
        FireUp = 1 << 4,
        FireDown = 1 << 5,
        FireLeft = 1 << 6,
        FireRight = 1 << 7,
        Sprint = 1 << 8,
        Sneak = 1 << 9,
        // Fire toward the aim direction (the arrows, when any is held, fire instead).
        FireAim = 1 << 10,
    };
    // Every bit that names an action; others are not actions.
    static constexpr uint16_t all = (1 << 11) - 1;
    // The bits of the game's first replays, which had no aim.
    static constexpr uint16_t keysOnly = (1 << 10) - 1;
    static constexpr uint16_t fireArrows = FireUp | FireDown | FireLeft | FireRight;

    static constexpr int aimSide = 1024;
    static constexpr int aimSteps = 8 * aimSide;

    uint16_t actions = 0;
    // One of aimSteps directions, read while FireAim is on.
    uint16_t aim = 0;

    bool operator==(const Controls& other) const {
        return actions == other.actions && aim == other.aim;
    }
    bool operator!=(const Controls& other) const { return !(*this == other); }

    bool has(Bit bit) const { return (actions & bit) != 0; }
    void press(Bit bit) { actions = (uint16_t)(actions | bit); }
    // An arrow's fire is asked for.
    bool firesArrows() const { return (actions & fireArrows) != 0; }
    // Any fire is asked for: an arrow's, or toward the aim.
    bool fires() const { return firesArrows() || has(FireAim); }

    // Fires toward (x, y), y upwards: the nearest of the aim directions. A zero vector, or one
    // that is no number, changes nothing.
    void fireToward(double x, double y);
    // The aim direction as whole numbers on the square's edge.
    static void aimPoint(int aim, int& x, int& y);
    // The nearest aim direction to (x, y), which must not be zero.
    static int aimNearest(double x, double y);
    // The aim direction as a unit vector: the square's point divided by its length.
    void aimVector(double& x, double& y) const;
};

inline void Controls::aimPoint(int aim, int& x, int& y) {
    // Four sides of 2 * aimSide steps each, the first starting at the bottom right corner so
    // that direction 0 points right.
    const int around = ((aim % aimSteps) + aimSteps + aimSide) % aimSteps;
    const int side = around / (2 * aimSide);
    const int along = around % (2 * aimSide) - aimSide;
    switch (side) {
    case 0:
        x = aimSide, y = along;
        break;
    case 1:
        x = -along, y = aimSide;
        break;
    case 2:
        x = -aimSide, y = -along;
        break;
    default:
        x = along, y = -aimSide;
        break;
    }
}

inline int Controls::aimNearest(double x, double y) {
    const double longer = std::fmax(std::fabs(x), std::fabs(y));
    const int qx = (int)std::lround(x / longer * aimSide);
    const int qy = (int)std::lround(y / longer * aimSide);
    // The side the point lies on, and how far along it from the side's start.
    int side, along;
    if (qx == aimSide && qy < aimSide) {
        side = 0, along = qy;
    } else if (qy == aimSide && qx > -aimSide) {
        side = 1, along = -qx;
    } else if (qx == -aimSide && qy > -aimSide) {
        side = 2, along = -qy;
    } else {
        side = 3, along = qx;
    }
    return (side * 2 * aimSide + along + aimSide + aimSteps - aimSide) % aimSteps;
}

inline void Controls::fireToward(double x, double y) {
    if (!(std::fabs(x) > 0 || std::fabs(y) > 0) || !std::isfinite(x) || !std::isfinite(y)) {
        return;
    }
    aim = (uint16_t)aimNearest(x, y);
    press(FireAim);
}

inline void Controls::aimVector(double& x, double& y) const {
    int px, py;
    aimPoint(aim, px, py);
    // Whole numbers below 2^31 squared and summed exactly; sqrt is correctly rounded.
    const double length = std::sqrt((double)px * px + (double)py * py);
    x = px / length;
    y = py / length;
}
