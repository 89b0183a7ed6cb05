#pragma once

#include "tiles/Block.h"

// Step effect: none; it cannot be walked.
class Stone : public Block {
  public:
    Stone(ALLEGRO_BITMAP* sTexture, int sHeight, int sWidth, int sLength);
    void on_step(double& speed, double& healthPoint) override;
};
