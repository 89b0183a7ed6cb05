#include "world/Overlay.h"

#include <algorithm>

#include <allegro5/allegro_primitives.h>

namespace {

// The band keeps this share of the screen's width and height free around it.
const double margin = 0.04;

} // namespace

double Overlay::fitScale(double bandWidth, double bandHeight, double sWidth, double sHeight) {
    const double room = 1 - 2 * margin;
    return std::min({1.0, room * sWidth / bandWidth, room * sHeight / bandHeight});
}

void Overlay::draw(ALLEGRO_FONT* font, const std::vector<std::string>& lines, double sWidth,
                   double sHeight) {
    float textWidth = 0;
    for (const std::string& line : lines) {
        textWidth = std::max(textWidth, (float)al_get_text_width(font, line.c_str()));
    }
    const float lineHeight = (float)al_get_font_line_height(font);
    const float textHeight = lineHeight * lines.size();
    const float padding = lineHeight / 2;
    const double scale =
        fitScale(textWidth + 2 * padding, textHeight + 2 * padding, sWidth, sHeight);

    // The band is laid out around (0, 0) and then scaled and moved to the screen's centre.
    ALLEGRO_TRANSFORM saved;
    al_copy_transform(&saved, al_get_current_transform());
    ALLEGRO_TRANSFORM place;
    al_identity_transform(&place);
    al_scale_transform(&place, (float)scale, (float)scale);
    al_translate_transform(&place, (float)(sWidth / 2), (float)(sHeight / 2));
    al_compose_transform(&place, &saved);
    al_use_transform(&place);

    // A dark band keeps the words readable over any ground.
    const float top = -textHeight / 2;
    al_draw_filled_rounded_rectangle(-textWidth / 2 - padding, top - padding,
                                     textWidth / 2 + padding, top + textHeight + padding, 8, 8,
                                     al_map_rgba(0, 0, 0, 170));
    for (std::size_t i = 0; i < lines.size(); i++) {
        al_draw_text(font, al_map_rgb(255, 255, 255), 0, top + lineHeight * i, ALLEGRO_ALIGN_CENTRE,
                     lines[i].c_str());
    }
    al_use_transform(&saved);
}
