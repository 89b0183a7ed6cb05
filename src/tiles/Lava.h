#pragma once

#include "tiles/Block.h"

// Step effect: speed x 0.25, then health - 0.1.
class Lava : public Block {
  public:
    Lava(ALLEGRO_BITMAP* sTexture, int sHeight, int sWidth, int sLength);
    void on_step(double& speed, double& healthPoint) override;
};
