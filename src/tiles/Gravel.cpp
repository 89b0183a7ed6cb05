/*
 * Raises the caller's speed in place: 4 becomes 5.
 */
#include "tiles/Gravel.h"

Gravel::Gravel(ALLEGRO_BITMAP* sTexture, int sHeight, int sWidth, int sLength)
    : Block(sTexture, sHeight, sWidth, sLength) {}

void Gravel::on_step(double& speed, double&) {
    speed *= 1.25;
}
