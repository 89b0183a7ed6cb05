/*
 * Changes both caller's values in place; health has no floor here.
 */
#include "tiles/Lava.h"

Lava::Lava(ALLEGRO_BITMAP* sTexture, int sHeight, int sWidth, int sLength)
    : Block(sTexture, sHeight, sWidth, sLength) {}

void Lava::on_step(double& speed, double& healthPoint) {
    speed *= 0.25;
    healthPoint -= 0.1;
}
