/*
 * Strokes a ring and four ticks twice into Allegro's current target bitmap, keeping no state
 * between calls.
 */
#include "ui/Crosshair.h"

#include <allegro5/allegro_primitives.h>

void Crosshair::draw(float x, float y, int scale) {
    // A zero or negative scale draws at size 1 instead of collapsing or mirroring the shape.
    const float s = (float)(scale < 1 ? 1 : scale);
    const float ring = 7 * s;
    const float gap = 3 * s;
    // At scale 2 the ticks run from 6 to 22 pixels out, crossing the ring at 14.
    const float outer = radius * s;
    const ALLEGRO_COLOR dark = al_map_rgb(20, 20, 20);
    const ALLEGRO_COLOR light = al_map_rgb(255, 240, 120);
    // The dark edge first, then the light lines over it.
    const struct {
        ALLEGRO_COLOR colour;
        // Strokes are centred on their path, so the dark one shows s pixels either side of the
        // light.
        float thickness;
    } passes[] = {{dark, 4 * s}, {light, 2 * s}};
    for (const auto& pass : passes) {
        al_draw_circle(x, y, ring, pass.colour, pass.thickness);
        al_draw_line(x - outer, y, x - gap, y, pass.colour, pass.thickness);
        al_draw_line(x + gap, y, x + outer, y, pass.colour, pass.thickness);
        al_draw_line(x, y - outer, x, y - gap, pass.colour, pass.thickness);
        al_draw_line(x, y + gap, x, y + outer, pass.colour, pass.thickness);
    }
}
