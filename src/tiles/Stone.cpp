/*
 * Has no step effect; a height above 0 blocks walkers.
 */
#include "tiles/Stone.h"

Stone::Stone(ALLEGRO_BITMAP* sTexture, int sHeight, int sWidth, int sLength)
    : Block(sTexture, sHeight, sWidth, sLength) {}

void Stone::on_step(double&, double&) {}
