/*
 * Scales the caller's speed in place, so repeated calls compound.
 */
#include "tiles/Sand.h"

Sand::Sand(ALLEGRO_BITMAP* sTexture, int sHeight, int sWidth, int sLength)
    : Block(sTexture, sHeight, sWidth, sLength) {}

void Sand::on_step(double& speed, double&) {
    speed *= 0.75;
}
