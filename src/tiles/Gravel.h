/*
 * Declares a quickening tile; walkability still depends on the height given.
 */
#pragma once

#include "tiles/Block.h"

// Step effect: speed x 1.25.
class Gravel : public Block {
  public:
    Gravel(ALLEGRO_BITMAP* sTexture, int sHeight, int sWidth, int sLength);
    void on_step(double& speed, double& healthPoint) override;
};
