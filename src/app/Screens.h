#pragma once

#include <vector>

#include <allegro5/allegro.h>

// One button of a button screen, in the screen's top-to-bottom order.
struct ScreenButton {
    const char* text;
    // The button's font size is the screen's font size divided by this, truncated.
    double fontDivisor;
    ALLEGRO_COLOR textColor;
    // Placed in the centred column when drawn; otherwise built in the middle of the screen.
    bool middle;
    // Lightened while the pointer is over it.
    bool backlight;
    // The state code a click on it asks for; 0 asks for nothing.
    int code;
};

// A button screen as data: the state code it sets, its colours and the size of its buttons.
// Every button is screenHeight / 10 high and its font screenHeight / 15 (divided further by
// the button's fontDivisor). Written in the order of the fields: state, border, filling,
// widthDivisor, showsCursor, buttons.
struct Screen {
    int state;
    ALLEGRO_COLOR border;
    ALLEGRO_COLOR filling;
    // Buttons are screenWidth / widthDivisor wide.
    int widthDivisor;
    // The screen shows the mouse cursor when it opens (the menu; the others keep the menu's).
    bool showsCursor;
    std::vector<ScreenButton> buttons;
};

// The tables of the button screens: the main menu and the Settings, Instruction and Author
// screens. The colours are made by the library, so Allegro must be installed.
class Screens {
  public:
    static const int buttonHeightDivisor = 10;
    static const int fontSizeDivisor = 15;

    static Screen menu();
    static Screen settings();
    static Screen instruction();
    static Screen author();

    // The colour behind every button screen; the information screens' labels are drawn in it.
    static ALLEGRO_COLOR background();
};
