#include "ui/ButtonScreen.h"

#include <iterator>
#include <map>
#include <memory>

bool ButtonScreen::load(const Screen& screen, const AssetLoader& assets, ALLEGRO_DISPLAY* display,
                        int screenWidth, int screenHeight) {
    clear();
    if (screen.showsCursor) {
        al_show_mouse_cursor(display);
    }
    const int width = screenWidth / screen.widthDivisor;
    const int height = screenHeight / screen.heightDivisor;
    const int fontSize = screenHeight / screen.fontDivisor;
    // Each size the screen's text needs is loaded once: every font loaded makes a glyph page
    // of its own.
    std::map<int, std::unique_ptr<ALLEGRO_FONT, void (*)(ALLEGRO_FONT*)>> fonts;
    for (const ScreenButton& entry : screen.buttons) {
        const int size = (int)(fontSize / entry.fontDivisor);
        auto font = fonts.find(size);
        if (font == fonts.end()) {
            ALLEGRO_FONT* loaded = assets.font(size);
            if (!loaded) {
                return false;
            }
            font = fonts.emplace(size, decltype(fonts)::mapped_type(loaded, al_destroy_font)).first;
        }
        // A button outside the column stands in the middle of the screen.
        const int x = entry.middle ? 0 : (screenWidth - width) / 2;
        const int y = entry.middle ? 0 : (screenHeight - height) / 2;
        buttons.push_back(new Button(*font->second, screen.border, screen.filling, entry.textColor,
                                     entry.text, width, height, x, y, entry.middle, entry.backlight,
                                     entry.code));
    }
    // Each button's constructor left its own bitmap as the target.
    al_set_target_backbuffer(display);
    highlight = screen.state == MenuState ? menuChoice : MenuKeys::step(choosable(), -1, 1);
    return true;
}

void ButtonScreen::clear() {
    for (Button* button : buttons) {
        delete button;
    }
    buttons.clear();
}

ButtonScreen::Choice ButtonScreen::follow(const std::vector<MenuKeys::Command>& commands,
                                          const ALLEGRO_KEYBOARD_STATE& keyboard,
                                          const ALLEGRO_MOUSE_STATE& mouse,
                                          const ALLEGRO_MOUSE_STATE& before, bool menuAtStart,
                                          bool settingsRows) {
    followPointer(mouse, before);
    Choice choice;
    if (!al_key_down(&keyboard, ALLEGRO_KEY_ALT) && !al_key_down(&keyboard, ALLEGRO_KEY_ALTGR)) {
        choice = takeCommands(commands, menuAtStart, settingsRows, mouse, before);
    }
    if (menuAtStart && !choice.screen) {
        // At most one button is dispatched a frame.
        choice.screen = clickedScreen(mouse);
    }
    return choice;
}

void ButtonScreen::followPointer(const ALLEGRO_MOUSE_STATE& mouse,
                                 const ALLEGRO_MOUSE_STATE& before) {
    if (mouse.x != before.x || mouse.y != before.y || mouse.buttons != before.buttons) {
        pointerLights = true;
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
        pointerLights = false;
        if (command == MenuKeys::Previous || command == MenuKeys::Next) {
            highlight = MenuKeys::step(choosable(), highlight, command == MenuKeys::Next ? 1 : -1);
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
    // A click on the Settings screen counts once, when the button goes down.
    const int clicked = underPointer(mouse);
    if (settingsRows && clicked >= 0 && mouse.buttons == 1 && before.buttons == 0) {
        highlight = clicked;
        choice.row = codeOf(clicked);
        choice.command = MenuKeys::Activate;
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
    int which = 0;
    const int howMany = (int)buttons.size();
    for (Button* button : buttons) {
        if (pointerLights) {
            button->display(mouse, screenWidth, screenHeight, which, howMany);
        } else {
            button->display(which == highlight, screenWidth, screenHeight, which, howMany);
        }
        which++;
    }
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
