#include "ui/ButtonScreen.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <memory>

#include <allegro5/allegro_primitives.h>

#include "input/KeyBits.h"

bool ButtonScreen::load(const Screen& screen, const AssetLoader& assets, ALLEGRO_DISPLAY* display,
                        int screenWidth, int screenHeight) {
    clear();
    if (screen.showsCursor) {
        al_show_mouse_cursor(display);
    }
    layout = RowLayout();
    firstRow = 0;
    Fonts fonts;
    if (screen.listed) {
        const bool loaded = loadList(screen, assets, fonts, screenWidth, screenHeight);
        makeSheet();
        if (display) {
            al_set_target_backbuffer(display);
        }
        highlight = keyStart = MenuKeys::step(choosable(), -1, 1);
        pointerUsed = false;
        return loaded;
    }
    const int width = screenWidth / screen.widthDivisor;
    const int height = screenHeight / screen.heightDivisor;
    const int fontSize = screenHeight / screen.fontDivisor;
    // One band for the whole column, no wider than its buttons' height allows.
    const int frame = frameFor(height);
    const bool hasBack = std::any_of(screen.buttons.begin(), screen.buttons.end(),
                                     [](const ScreenButton& entry) { return entry.corner; });
    const Screens::Box back = Screens::backBox(screenWidth, screenHeight);
    for (const ScreenButton& entry : screen.buttons) {
        int size = (int)(fontSize / entry.fontDivisor);
        int w = width;
        int h = height;
        // A button outside the column stands in the middle of the screen; a foot line across
        // the screen's foot, no smaller than can be read.
        int x = entry.middle ? 0 : (screenWidth - width) / 2;
        int y = entry.middle ? 0 : (screenHeight - height) / 2;
        if (entry.foot) {
            size = std::max(size, (int)Screens::smallestFont);
            w = screenWidth;
            h = std::max(screenHeight / Screens::fontSizeDivisor, size * 4 / 3);
            x = 0;
            y = screenHeight - h;
            if (hasBack) {
                // Centred still, clear of the Back button in the corner.
                x = back.width + 2 * (screenWidth - back.x - back.width);
                w = std::max(1, screenWidth - 2 * x);
            }
        }
        ALLEGRO_COLOR border = screen.border, filling = screen.filling;
        int bandWidth = entry.foot ? Button::defaultFrame : frame;
        if (entry.corner) {
            size = Screens::backFontSize(screenHeight);
            x = back.x;
            y = back.y;
            w = back.width;
            h = back.height;
            border = Screens::menu().border;
            filling = Screens::menu().filling;
            bandWidth = frameFor(h);
        }
        const ALLEGRO_FONT* font = sized(fonts, assets, size);
        if (!font) {
            return false;
        }
        buttons.push_back(new Button(*font, border, filling, entry.textColor, entry.text, w, h, x,
                                     y, entry.middle, entry.backlight, entry.code, bandWidth));
    }
    makeSheet();
    // Each button's constructor left its own bitmap as the target.
    if (display) {
        al_set_target_backbuffer(display);
    }
    highlight = keyStart =
        screen.state == MenuState ? menuChoice : MenuKeys::step(choosable(), -1, 1);
    pointerUsed = false;
    return true;
}

int ButtonScreen::frameFor(int height) {
    // The text's top stands a seventh of the height down: a wider band would cover it, and on
    // a small screen leave a filling thinner than its rounded corners, a wedge. (Descenders
    // reach into the lower band, as on every menu.)
    return std::max(1, std::min(Button::defaultFrame, height / 7));
}

const ALLEGRO_FONT* ButtonScreen::sized(Fonts& fonts, const AssetLoader& assets, int size) {
    auto font = fonts.find(size);
    if (font == fonts.end()) {
        // Its glyphs in memory, where the buttons' text is drawn.
        const int flags = al_get_new_bitmap_flags();
        al_set_new_bitmap_flags((flags & ~ALLEGRO_VIDEO_BITMAP) | ALLEGRO_MEMORY_BITMAP);
        ALLEGRO_FONT* loaded = assets.font(size);
        al_set_new_bitmap_flags(flags);
        if (!loaded) {
            return nullptr;
        }
        font = fonts.emplace(size, Fonts::mapped_type(loaded, al_destroy_font)).first;
    }
    return font->second.get();
}

bool ButtonScreen::loadList(const Screen& screen, const AssetLoader& assets, Fonts& fonts,
                            int screenWidth, int screenHeight) {
    // The font's line height against its size, from one size, for fitting the rows' text.
    ALLEGRO_FONT* probe = assets.font(100);
    if (!probe) {
        return false;
    }
    const double lineRatio = al_get_font_line_height(probe) / 100.0;
    al_destroy_font(probe);
    layout = RowLayout::fit(screenWidth, screenHeight, (int)screen.buttons.size(), lineRatio);
    for (const ScreenButton& entry : screen.buttons) {
        const ALLEGRO_FONT* rowFont = sized(fonts, assets, layout.fontSize);
        if (!rowFont) {
            return false;
        }
        buttons.push_back(new Button(*rowFont, screen.border, screen.filling, entry.textColor,
                                     entry.text, layout.width, layout.height, layout.left,
                                     layout.top, false, entry.backlight, entry.code, layout.frame,
                                     true));
    }
    // The title and the hint: labels on the background, after the rows.
    const struct {
        const std::string& text;
        int font, top, height;
    } labels[] = {
        {screen.title, layout.titleFont, 0, layout.titleHeight},
        {screen.hint, layout.hintFont, screenHeight - layout.hintHeight, layout.hintHeight}};
    for (const auto& label : labels) {
        const ALLEGRO_FONT* labelFont = sized(fonts, assets, label.font);
        if (!labelFont) {
            return false;
        }
        buttons.push_back(new Button(*labelFont, Screens::background(), Screens::background(),
                                     Screens::lightText(), label.text, screenWidth, label.height, 0,
                                     label.top, false, false, 0, 0, true));
    }
    placeRows();
    return true;
}

void ButtonScreen::placeRows() {
    if (layout.rows == 0) {
        return;
    }
    if (highlight >= 0 && highlight < layout.rows) {
        firstRow = layout.firstShown(highlight, firstRow);
    }
    int which = 0;
    for (Button* button : buttons) {
        if (which >= layout.rows) {
            break;
        }
        const int shownAt = which - firstRow;
        // A row out of sight goes above the screen, where no pointer reaches it.
        const bool inSight = shownAt >= 0 && shownAt < layout.shown;
        button->moveTo(layout.left, inSight ? layout.top + shownAt * layout.pitch
                                            : -2 * layout.height - layout.pitch);
        which++;
    }
}

void ButtonScreen::clear() {
    for (Button* button : buttons) {
        delete button;
    }
    buttons.clear();
    if (sheet) {
        al_destroy_bitmap(sheet);
        sheet = nullptr;
    }
}

void ButtonScreen::makeSheet() {
    // The pictures one above the other, with a gap, so that no filtering mixes two of them.
    const int gap = 2;
    int width = 1;
    int height = 1;
    for (const Button* button : buttons) {
        width = std::max(width, al_get_bitmap_width(button->getBitmap()));
        height += al_get_bitmap_height(button->getBitmap()) + gap;
    }
    const int flags = al_get_new_bitmap_flags();
    al_set_new_bitmap_flags((flags & ~ALLEGRO_VIDEO_BITMAP) | ALLEGRO_MEMORY_BITMAP);
    sheet = buttons.empty() ? nullptr : al_create_bitmap(width, height);
    al_set_new_bitmap_flags(flags);
    if (sheet) {
        al_set_target_bitmap(sheet);
        al_clear_to_color(al_map_rgba(0, 0, 0, 0));
        // Copied as they are, their see-through corners too.
        ALLEGRO_STATE blending;
        al_store_state(&blending, ALLEGRO_STATE_BLENDER);
        al_set_blender(ALLEGRO_ADD, ALLEGRO_ONE, ALLEGRO_ZERO);
        int y = 0;
        for (const Button* button : buttons) {
            al_draw_bitmap(button->getBitmap(), 0, y, 0);
            y += al_get_bitmap_height(button->getBitmap()) + gap;
        }
        al_restore_state(&blending);
        // Drawn where its pixels fall on the screen's, the same without filtering, for less.
        al_set_new_bitmap_flags(flags & ~(ALLEGRO_MIN_LINEAR | ALLEGRO_MAG_LINEAR));
        al_convert_bitmap(sheet);
        al_set_new_bitmap_flags(flags);
    }
    // A sheet too large for the display's textures stays in memory, where drawing it on the
    // display would be slow: each picture then becomes a texture of its own.
    const bool wantsTexture = al_get_current_display() && !(flags & ALLEGRO_MEMORY_BITMAP);
    if (wantsTexture && (!sheet || al_get_bitmap_flags(sheet) & ALLEGRO_MEMORY_BITMAP)) {
        if (sheet) {
            al_destroy_bitmap(sheet);
            sheet = nullptr;
        }
        for (const Button* button : buttons) {
            al_convert_bitmap(button->getBitmap());
        }
        return;
    }
    int y = 0;
    for (Button* button : buttons) {
        if (sheet) {
            button->showFrom(sheet, 0, y);
        }
        y += al_get_bitmap_height(button->getBitmap()) + gap;
    }
}

ButtonScreen::Choice ButtonScreen::follow(const std::vector<MenuKeys::Command>& commands,
                                          const ALLEGRO_KEYBOARD_STATE& keyboard,
                                          const ALLEGRO_MOUSE_STATE& mouse,
                                          const ALLEGRO_MOUSE_STATE& before, bool menuAtStart,
                                          bool settingsRows) {
    followPointer(mouse, before);
    Choice choice;
    if (!KeyBits::altDown(keyboard)) {
        choice = takeCommands(commands, menuAtStart, settingsRows, mouse, before);
    }
    if (menuAtStart && !choice.screen) {
        // At most one button is dispatched a frame.
        choice.screen = clickedScreen(mouse);
    }
    // A click on Back counts once, when the button goes down.
    const int clicked = underPointer(mouse);
    if (clicked >= 0 && codeOf(clicked) == Screens::backCode && mouse.buttons == 1 &&
        before.buttons == 0) {
        choice = Choice();
        choice.back = true;
    }
    return choice;
}

void ButtonScreen::followPointer(const ALLEGRO_MOUSE_STATE& mouse,
                                 const ALLEGRO_MOUSE_STATE& before) {
    if (mouse.x != before.x || mouse.y != before.y || mouse.buttons != before.buttons) {
        pointerLights = true;
        pointerUsed = true;
    }
    if (pointerLights) {
        highlight = underPointer(mouse);
    }
}

ButtonScreen::Choice ButtonScreen::takeCommands(const std::vector<MenuKeys::Command>& commands,
                                                bool menuAtStart, bool settingsRows,
                                                const ALLEGRO_MOUSE_STATE& mouse,
                                                const ALLEGRO_MOUSE_STATE& before) {
    Choice choice;
    for (MenuKeys::Command command : commands) {
        // A pointer that only rests where it was lights its button, but the keys begin where
        // the screen's keys begin.
        if (pointerLights && !pointerUsed) {
            highlight = keyStart;
        }
        pointerLights = false;
        if (command == MenuKeys::Previous || command == MenuKeys::Next) {
            highlight = MenuKeys::step(choosable(), highlight, command == MenuKeys::Next ? 1 : -1);
        } else if (command == MenuKeys::Activate && highlight >= 0 &&
                   codeOf(highlight) == Screens::backCode) {
            choice.back = true;
            return choice;
        } else if (highlight >= 0 && codeOf(highlight) == Screens::backCode) {
            // Left and Right on Back do nothing.
        } else if (command == MenuKeys::Activate && menuAtStart && highlight >= 0 &&
                   !choice.screen) {
            choice.screen = codeOf(highlight);
            menuChoice = highlight;
        } else if (settingsRows && highlight >= 0) {
            // The row's change builds the screen again: the frame's later commands are dropped.
            choice.row = codeOf(highlight);
            choice.command = command;
            return choice;
        }
    }
    // A click on the Settings screen counts once, when the button goes down: the primary
    // button steps a row forward, the secondary one back, and so does the wheel (up forward,
    // down back).
    const int clicked = underPointer(mouse);
    const bool pressed = before.buttons == 0 && (mouse.buttons == 1 || mouse.buttons == 2);
    const int wheel = mouse.z - before.z;
    if (settingsRows && clicked >= 0 && codeOf(clicked) != Screens::backCode &&
        (pressed || wheel != 0)) {
        highlight = clicked;
        choice.row = codeOf(clicked);
        choice.command = pressed ? (mouse.buttons == 1 ? MenuKeys::Activate : MenuKeys::Less)
                                 : (wheel > 0 ? MenuKeys::More : MenuKeys::Less);
    }
    return choice;
}

int ButtonScreen::clickedScreen(const ALLEGRO_MOUSE_STATE& mouse) {
    int which = 0;
    for (Button* button : buttons) {
        const int code = button->getButtonState();
        if (button->on_click(mouse) && code >= GameState && code <= LeavingState) {
            menuChoice = which;
            return code;
        }
        which++;
    }
    return 0;
}

void ButtonScreen::draw(const ALLEGRO_MOUSE_STATE& mouse, int screenWidth, int screenHeight) {
    placeRows();
    // The column is laid out over its own buttons: a line outside it takes no place in it.
    const int howMany = (int)std::count_if(buttons.begin(), buttons.end(),
                                           [](const Button* button) { return button->isMiddle(); });
    int which = 0;
    int place = 0;
    const Button* marked = nullptr;
    // The pictures share one texture: held, they go to the renderer as one drawing, and the
    // menu's first frame asks it for no more than one.
    al_hold_bitmap_drawing(true);
    for (Button* button : buttons) {
        if (pointerLights) {
            button->display(mouse, screenWidth, screenHeight, place, howMany);
        } else {
            button->display(which == highlight, screenWidth, screenHeight, place, howMany);
            marked = which == highlight ? button : marked;
        }
        place += button->isMiddle();
        which++;
    }
    al_hold_bitmap_drawing(false);
    // No two buttons overlap: the mark drawn last covers what it would right after its button.
    if (marked) {
        drawFocusMark(*marked);
    }
}

void ButtonScreen::drawFocusMark(const Button& button) {
    // The pointer's light alone differs too little from the other buttons to be seen at a
    // glance: the keys' light also gets a white frame in the button's border band.
    // A thin band (the Settings rows') is replaced by the frame, so that it covers no text.
    const int thickness = std::min(focusThickness, button.getFrame());
    const float inset = std::min(focusInset, button.getFrame() - thickness) + thickness / 2.0f;
    al_draw_rounded_rectangle(button.getXMin() + inset, button.getYMin() + inset,
                              button.getXMax() - inset, button.getYMax() - inset, 6, 6,
                              focusColor(), thickness);
}

std::vector<bool> ButtonScreen::choosable() const {
    std::vector<bool> choosable;
    for (const Button* button : buttons) {
        choosable.push_back(button->hasBacklight());
    }
    return choosable;
}

int ButtonScreen::underPointer(const ALLEGRO_MOUSE_STATE& mouse) const {
    int which = 0;
    for (const Button* button : buttons) {
        if (button->hasBacklight() && button->on_button(mouse)) {
            return which;
        }
        which++;
    }
    return -1;
}

int ButtonScreen::codeOf(int which) const {
    return (*std::next(buttons.begin(), which))->getButtonState();
}
