/*
 * Leaves the walker's speed and health as they were.
 */
#include "tiles/Dirt.h"

Dirt::Dirt(ALLEGRO_BITMAP* sTexture, int sHeight, int sWidth, int sLength)
    : Block(sTexture, sHeight, sWidth, sLength) {}

void Dirt::on_step(double&, double&) {}
