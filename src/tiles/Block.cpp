/*
 * Holds what all tiles share: texture, sizes, drawing and a step without effect, which subclasses
 * override.
 */
#include "tiles/Block.h"

Block::Block(ALLEGRO_BITMAP* sTexture, int sHeight, int sWidth, int sLength)
    : texture(sTexture), height(sHeight), width(sWidth), length(sLength) {}

void Block::display(double xPos, double yPos, double size) {
    // Cell (3, 2) at size 32 is drawn at (96, 64).
    al_draw_scaled_bitmap(texture, 0, 0, al_get_bitmap_width(texture),
                          al_get_bitmap_height(texture), float(xPos * size), float(yPos * size),
                          float(size), float(size), 0);
}

void Block::on_step(double&, double&) {}
