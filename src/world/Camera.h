#pragma once

// Where the camera stands in one frame: the pixel offsets of the world (world point (x, y) is
// drawn at (x * size + xMove, (rows - y) * size + yMove)) and whether it is held at the left,
// right, top or bottom edge of the world.
struct Camera {
    int xMove = 0;
    int yMove = 0;
    bool xLBorder = false;
    bool xRBorder = false;
    bool yUBorder = false;
    bool yDBorder = false;
};
