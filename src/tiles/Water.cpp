/*
 * Halves the caller's speed in place and leaves health alone.
 */
#include "tiles/Water.h"

Water::Water(ALLEGRO_BITMAP* sTexture, int sHeight, int sWidth, int sLength)
    : Block(sTexture, sHeight, sWidth, sLength) {}

void Water::on_step(double& speed, double&) {
    speed *= 0.5;
}
