#include "world/ScaledPicture.h"

void ScaledPicture::begin() {
    al_copy_transform(&screen, al_get_current_transform());
    if (view_.scale() == 1) {
        return;
    }
    if (view_.leavesStrip()) {
        // The screen's last few columns or rows, which no whole view pixel covers.
        al_clear_to_color(al_map_rgb(0, 0, 0));
    }
    ALLEGRO_TRANSFORM scaled;
    al_copy_transform(&scaled, &screen);
    al_scale_transform(&scaled, (float)view_.scale(), (float)view_.scale());
    al_use_transform(&scaled);
}

void ScaledPicture::show() {
    if (view_.scale() > 1) {
        al_use_transform(&screen);
    }
}
