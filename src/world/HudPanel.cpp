/*
 * Lays out and draws the player's status panel: three rows of text, each with a bar, in a bottom
 * corner of the screen. The sizes come from the font's line height, so a larger font grows the
 * whole panel. Drawing asks for the panel's place again on each call and keeps nothing between
 * frames, so the corner follows the sprite's current box.
 */
#include "world/HudPanel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <allegro5/allegro_primitives.h>

#include "actors/Player.h"

namespace {

// The panel's measures for a font: a line, the padding and the two columns.
struct Measures {
    float line;
    float pad;
    float labelWidth;
    float barWidth;
};

Measures measure(ALLEGRO_FONT* font) {
    Measures m;
    m.line = (float)al_get_font_line_height(font);
    // A line height of 12 gives a padding of 4 and bars 48 wide; the minimum of 2 keeps a gap with
    // very small fonts.
    m.pad = std::max(2.0f, std::round(m.line / 3));
    // The column is as wide as this sample, trailing space included, whatever the values are. The
    // sample is spelled out, not built from staminaLabel, so a changed label needs a change here
    // too.
    m.labelWidth = (float)al_get_text_width(font, "Stamina 100 ");
    m.barWidth = std::round(m.line * 4);
    return m;
}

float share(double value, double whole) {
    // A whole of zero or less gives an empty bar instead of a division by it. Otherwise 150 of 100
    // gives 1, so a bar cannot run past its end.
    return whole > 0 ? (float)std::max(0.0, std::min(1.0, value / whole)) : 0;
}

} // namespace

HudPanel::Box HudPanel::place(ALLEGRO_FONT* font, double screenWidth, double screenHeight,
                              const Box& sprite) {
    const Measures m = measure(font);
    // One padding left of the label, one between label column and bar, one right of the bar;
    // draw() counts on this split for barLeft.
    const float width = m.pad * 3 + m.labelWidth + m.barWidth;
    const float height = m.pad * 2 + m.line * 3;
    const float margin = m.pad * 2;
    Box box;
    box.left = margin;
    box.bottom = (float)screenHeight - margin;
    box.top = box.bottom - height;
    box.right = box.left + width;
    if (box.overlaps(sprite)) {
        box.right = (float)screenWidth - margin;
        box.left = box.right - width;
    }
    return box;
}

void HudPanel::draw(ALLEGRO_FONT* font, const Player& hero, bool fallen, double screenWidth,
                    double screenHeight, const Box& sprite) {
    if (!font) {
        return;
    }
    const Measures m = measure(font);
    const Box box = place(font, screenWidth, screenHeight, sprite);
    al_draw_filled_rectangle(box.left, box.top, box.right, box.bottom,
                             al_map_rgba(12, 12, 14, 200));
    const double health = fallen ? 0 : std::max(0.0, hero.getHealth());
    char text[3][32];
    // Rounded up, so 0.3 health still reads 1 and 0 appears only when none is left. The shots
    // below are rounded down instead: 2.9 reads 2.
    std::snprintf(text[0], sizeof text[0], "%s %d", healthLabel, (int)std::ceil(health));
    std::snprintf(text[1], sizeof text[1], "%s %d", staminaLabel,
                  (int)std::round(std::max(0.0, hero.getStamina())));
    std::snprintf(text[2], sizeof text[2], "%s %d/%d", shotsLabel,
                  (int)std::floor(std::max(0.0, hero.getCapacity())),
                  (int)std::round(hero.getBaseCapacity()));
    const float shares[3] = {share(health, hero.getBaseHealth()),
                             share(hero.getStamina(), hero.getBaseStamina()),
                             share(hero.getCapacity(), hero.getBaseCapacity())};
    const ALLEGRO_COLOR colours[3] = {al_map_rgb(230, 40, 40), al_map_rgb(40, 210, 60),
                                      al_map_rgb(60, 110, 255)};
    const float barLeft = box.left + m.pad * 2 + m.labelWidth;
    const float barHeight = std::max(3.0f, std::round(m.line * 0.45f));
    for (int row = 0; row < 3; row++) {
        const float top = box.top + m.pad + row * m.line;
        al_draw_text(font, al_map_rgb(222, 222, 222), box.left + m.pad, top, 0, text[row]);
        const float barTop = std::round(top + (m.line - barHeight) / 2);
        al_draw_filled_rectangle(barLeft, barTop, barLeft + m.barWidth, barTop + barHeight,
                                 al_map_rgb(70, 70, 74));
        al_draw_filled_rectangle(barLeft, barTop, barLeft + std::round(m.barWidth * shares[row]),
                                 barTop + barHeight, colours[row]);
    }
    if (!fallen && hero.getCapacity() < hero.getBaseCapacity()) {
        // The reload, a yellow line under the magazine's bar.
        const float top = box.top + m.pad + 2 * m.line + (m.line + barHeight) / 2 + 1;
        // With a line height of 12 the bar is 5 high and this strip 2.
        const float thin = std::max(2.0f, std::round(barHeight / 3));
        al_draw_filled_rectangle(barLeft, top,
                                 barLeft + std::round(m.barWidth * (float)hero.reloadShare()),
                                 top + thin, al_map_rgb(255, 220, 0));
    }
}
