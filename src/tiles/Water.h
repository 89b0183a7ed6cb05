/*
 * Declares a slowing tile; only the step effect differs from Block.
 */
#pragma once

#include "tiles/Block.h"

// Step effect: speed x 0.5.
class Water : public Block {
  public:
    Water(ALLEGRO_BITMAP* sTexture, int sHeight, int sWidth, int sLength);
    void on_step(double& speed, double& healthPoint) override;
};
