/*
 * Declares a tile that differs from Block in type, not in behaviour.
 */
#pragma once

#include "tiles/Block.h"

// Step effect: none.
class Dirt : public Block {
  public:
    Dirt(ALLEGRO_BITMAP* sTexture, int sHeight, int sWidth, int sLength);
    void on_step(double& speed, double& healthPoint) override;
};
