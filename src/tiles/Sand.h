/*
 * Declares a slowing tile that takes its drawing and walkability from Block.
 */
#pragma once

#include "tiles/Block.h"

// Step effect: speed x 0.75.
class Sand : public Block {
  public:
    Sand(ALLEGRO_BITMAP* sTexture, int sHeight, int sWidth, int sLength);
    void on_step(double& speed, double& healthPoint) override;
};
