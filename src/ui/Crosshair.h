#pragma once

// The pointer as a game aimed by the mouse shows it: a ring with four ticks, light on a dark
// edge so that it reads on every tile, where the bullets of the left button fly.
class Crosshair {
  public:
    // Half the crosshair's width at scale 1, in pixels.
    static constexpr float radius = 11;

    // Centred on (x, y) in the screen's pixels, scale times its size.
    static void draw(float x, float y, int scale);
};
