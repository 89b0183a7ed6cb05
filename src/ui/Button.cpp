#include "ui/Button.h"

#include <allegro5/allegro_primitives.h>

Button::Button(ALLEGRO_FONT* font, ALLEGRO_COLOR border, ALLEGRO_COLOR filling,
               ALLEGRO_COLOR fontColor, std::string text, int sWidth, int sHeight, int x, int y,
               bool sMiddle, bool sBacklight, int sButton_state, int sFrame, bool sCentreText)
    : Position(x, y), button_state(sButton_state), width(sWidth), height(sHeight), middle(sMiddle),
      backlight(sBacklight), frame(sFrame) {
    render(font, border, filling, fontColor, text, sCentreText);
    if (font) {
        al_destroy_font(font);
    }
    updatePos();
}

Button::Button(const ALLEGRO_FONT& font, ALLEGRO_COLOR border, ALLEGRO_COLOR filling,
               ALLEGRO_COLOR fontColor, std::string text, int sWidth, int sHeight, int x, int y,
               bool sMiddle, bool sBacklight, int sButton_state, int sFrame, bool sCentreText)
    : Position(x, y), button_state(sButton_state), width(sWidth), height(sHeight), middle(sMiddle),
      backlight(sBacklight), frame(sFrame) {
    render(&font, border, filling, fontColor, text, sCentreText);
    updatePos();
}

void Button::render(const ALLEGRO_FONT* font, ALLEGRO_COLOR border, ALLEGRO_COLOR filling,
                    ALLEGRO_COLOR fontColor, const std::string& text, bool centreText) {
    // Drawn by the library's own code in memory: drawing the frame and the text on the display
    // would have the renderer compile code for two more kinds of drawing before the menu's
    // first frame can show. The button screen hands the picture to the display (showFrom).
    const int flags = al_get_new_bitmap_flags();
    al_set_new_bitmap_flags((flags & ~ALLEGRO_VIDEO_BITMAP) | ALLEGRO_MEMORY_BITMAP);
    bitmap = al_create_bitmap(width, height);
    al_set_new_bitmap_flags(flags);
    if (!bitmap) {
        return;
    }
    al_set_target_bitmap(bitmap);
    // A new bitmap's pixels are not always cleared (memory bitmaps); the corners outside the
    // rounding must be transparent.
    al_clear_to_color(al_map_rgba(0, 0, 0, 0));
    // The screens' colours are opaque: each replaces what is under it, as blending would,
    // and the library draws that faster.
    ALLEGRO_STATE blending;
    al_store_state(&blending, ALLEGRO_STATE_BLENDER);
    al_set_blender(ALLEGRO_ADD, ALLEGRO_ONE, ALLEGRO_ZERO);
    al_draw_filled_rounded_rectangle(0, 0, width, height, 7.5, 7.5, border);
    al_draw_filled_rounded_rectangle(frame, frame, width - frame, height - frame, 7.5, 7.5,
                                     filling);
    al_restore_state(&blending);
    if (font) {
        drawFittingText(font, fontColor, text, centreText);
    }
}

void Button::drawFittingText(const ALLEGRO_FONT* font, ALLEGRO_COLOR fontColor,
                             const std::string& text, bool centreText) {
    const float room = width - 2 * frame;
    const int textWidth = al_get_text_width(font, text.c_str());
    const int top = centreText ? (height - al_get_font_line_height(font)) / 2 : height / 7;
    if (textWidth <= room || room <= 0) {
        al_draw_text(font, fontColor, width / 2, top, ALLEGRO_ALIGN_CENTRE, text.c_str());
        return;
    }
    // Too wide for the filling: drawn smaller, about its top centre, so that it just fits.
    ALLEGRO_TRANSFORM shrink;
    al_identity_transform(&shrink);
    al_scale_transform(&shrink, room / textWidth, room / textWidth);
    al_translate_transform(&shrink, width / 2, top);
    al_use_transform(&shrink);
    al_draw_text(font, fontColor, 0, 0, ALLEGRO_ALIGN_CENTRE, text.c_str());
    al_identity_transform(&shrink);
    al_use_transform(&shrink);
}

void Button::showFrom(ALLEGRO_BITMAP* sheet, int x, int y) {
    ALLEGRO_BITMAP* part = al_create_sub_bitmap(sheet, x, y, width, height);
    if (part) {
        al_destroy_bitmap(bitmap);
        bitmap = part;
    }
}

Button::~Button() {
    if (bitmap) {
        al_destroy_bitmap(bitmap);
    }
}

bool Button::on_button(ALLEGRO_MOUSE_STATE Mouse) const {
    return xMin <= Mouse.x && Mouse.x <= xMax && yMin <= Mouse.y && Mouse.y <= yMax;
}

bool Button::on_click(ALLEGRO_MOUSE_STATE Mouse) const {
    return on_button(Mouse) && Mouse.buttons == 1;
}

void Button::display(ALLEGRO_MOUSE_STATE Mouse, int screenWidth, int screenHeight, int which,
                     int howMany) {
    layOut(screenWidth, screenHeight, which, howMany);
    draw(on_button(Mouse));
}

void Button::display(bool lit, int screenWidth, int screenHeight, int which, int howMany) {
    layOut(screenWidth, screenHeight, which, howMany);
    draw(lit);
}

void Button::layOut(int screenWidth, int screenHeight, int which, int howMany) {
    if (middle) {
        setButtonPos(screenWidth / 2 - width / 2, height / 2 + (which * screenHeight) / howMany);
    }
}

void Button::draw(bool lit) const {
    // Under the default blending an alpha below one lets a quarter of the background through.
    float alpha = lit && backlight ? 0.75f : 1.0f;
    if (bitmap) {
        al_draw_tinted_bitmap(bitmap, al_map_rgba_f(1.0, 1.0, 1.0, alpha), getXPos(), getYPos(), 0);
    }
}

void Button::setButtonPos(int x, int y) {
    setPos(x, y);
    updatePos();
}

void Button::moveButton(int x, int y) {
    setButtonPos((int)(getXPos() + x), (int)(getYPos() + y));
}

void Button::updatePos() {
    xMin = (int)getXPos();
    xMax = (int)(getXPos() + width);
    yMin = (int)getYPos();
    yMax = (int)(getYPos() + height);
}
