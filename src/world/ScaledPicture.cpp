#include "world/ScaledPicture.h"

ScaledPicture::~ScaledPicture() {
    if (bitmap) {
        al_destroy_bitmap(bitmap);
    }
}

bool ScaledPicture::fit(const View& sView) {
    const bool sameBitmap = bitmap && al_get_bitmap_width(bitmap) == sView.width() &&
                            al_get_bitmap_height(bitmap) == sView.height();
    view_ = sView;
    if (view_.scale() == 1 || sameBitmap) {
        return true;
    }
    if (bitmap) {
        al_destroy_bitmap(bitmap);
        bitmap = nullptr;
    }
    // Nearest filtering (no linear flag) keeps the pixels square; the picture is drawn anew
    // every frame, so the texture needs no copy kept against a lost display.
    const int flags = al_get_new_bitmap_flags();
    al_set_new_bitmap_flags(ALLEGRO_VIDEO_BITMAP | ALLEGRO_NO_PRESERVE_TEXTURE);
    bitmap = al_create_bitmap(view_.width(), view_.height());
    al_set_new_bitmap_flags(flags);
    return bitmap != nullptr;
}

void ScaledPicture::begin() {
    screen = al_get_target_bitmap();
    if (view_.scale() > 1 && bitmap) {
        al_set_target_bitmap(bitmap);
    }
}

void ScaledPicture::show() {
    if (view_.scale() == 1 || !bitmap || !screen) {
        return;
    }
    al_set_target_bitmap(screen);
    if (view_.leavesStrip()) {
        // The screen's last few columns or rows that no whole view pixel covers.
        al_clear_to_color(al_map_rgb(0, 0, 0));
    }
    ALLEGRO_TRANSFORM saved, scaled;
    al_copy_transform(&saved, al_get_current_transform());
    al_identity_transform(&scaled);
    al_scale_transform(&scaled, (float)view_.scale(), (float)view_.scale());
    al_use_transform(&scaled);
    int op, source, destination, alphaOp, alphaSource, alphaDestination;
    al_get_separate_blender(&op, &source, &destination, &alphaOp, &alphaSource, &alphaDestination);
    // The picture covers its part of the screen whole: copied, not blended.
    al_set_blender(ALLEGRO_ADD, ALLEGRO_ONE, ALLEGRO_ZERO);
    al_draw_bitmap(bitmap, 0, 0, 0);
    al_set_separate_blender(op, source, destination, alphaOp, alphaSource, alphaDestination);
    al_use_transform(&saved);
}
