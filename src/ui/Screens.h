#pragma once

#include <string>
#include <vector>

#include <allegro5/allegro.h>

#include "store/Settings.h"
#include "ui/ScreenState.h"

// One button of a button screen, in the screen's top-to-bottom order.
struct ScreenButton {
    std::string text;
    // The button's font size is the screen's font size divided by this, truncated.
    double fontDivisor;
    ALLEGRO_COLOR textColor;
    // Placed in the centred column when drawn; otherwise built in the middle of the screen.
    bool middle;
    // Lightened while the pointer is over it.
    bool backlight;
    // The state code a click on it asks for; 0 asks for nothing.
    int code;
    // A smaller line across the foot of the screen, outside the column: the column's buttons
    // keep their places as if it were not there.
    bool foot = false;
    // The Back button in the screen's bottom-right corner, in the menu's look, outside the
    // column (the foot line leaves it room).
    bool corner = false;
};

// A button screen as data: the state code it sets, its colours and the size of its buttons.
// Every button is screenHeight / heightDivisor high and its font screenHeight / fontDivisor
// (divided further by the button's own fontDivisor). Written in the order of the fields: state,
// border, filling, widthDivisor, showsCursor, buttons.
struct Screen {
    ScreenState state;
    ALLEGRO_COLOR border;
    ALLEGRO_COLOR filling;
    // Buttons are screenWidth / widthDivisor wide.
    int widthDivisor;
    // The screen shows the mouse cursor when it opens (the menu; the others keep the menu's).
    bool showsCursor;
    std::vector<ScreenButton> buttons;
    // Buttons are screenHeight / heightDivisor high, their font screenHeight / fontDivisor.
    int heightDivisor = 10;
    int fontDivisor = 15;
    // A list of rows of ours rather than the column: a title at the top, the rows laid out
    // by RowLayout (scrolling when they do not all fit), a hint line at the foot.
    bool listed = false;
    std::string title{};
    std::string hint{};
};

// The tables of the button screens: the main menu and the Settings, Instruction and Author
// screens. The colours are made by the library, so Allegro must be installed.
class Screens {
  public:
    static const int buttonHeightDivisor = 10;
    static const int fontSizeDivisor = 15;
    // The smallest text a screen of ours (not the menu's or the information screens' own
    // lines) draws, in pixels: below it letters run together.
    static const int smallestFont = 12;
    // A foot line's font is the screen's divided by this, its height the screen's divided by
    // fontSizeDivisor.
    static constexpr double footFontDivisor = 1.6;
    // The codes of the Settings screen's rows; a key's row is firstKeyRow + its action.
    static const int volumeRow = 10;
    static const int displayRow = 11;
    static const int restoreRow = 12;
    static const int mobsRow = 13;
    static const int scaleRow = 14;
    static const int musicRow = 15;
    static const int effectsRow = 16;
    static const int aimRow = 17;
    static const int firstKeyRow = 20;
    // The code of a Back button (and the Settings screen's Back row): to the main menu.
    static constexpr int backCode = 9;

    // Where a screen's Back button stands on a screen of width x height, and its font size.
    struct Box {
        int x, y, width, height;
    };
    static Box backBox(int width, int height);
    static int backFontSize(int height);

    // "desktop-sized window", "framed window", "full screen".
    static const char* displayName(DisplayMode display);

    static Screen menu();
    // The Settings screen's rows: the effects' volume, the music's, the display mode with when its
    // change applies (displayNote, may be empty), the number of mobs, the view scale (automatic:
    // the automaticScale the screen gives), each action's key and pad button (the one being
    // rebound, from 0, asks for a key or a button; -1 for none) and Restore defaults; with its
    // title and its hint line.
    static Screen settings(const Settings& settings, const std::string& displayNote, int rebinding,
                           int automaticScale = 1);
    // "auto (2×)" for the automatic scale, else "3×".
    static std::string scaleName(int chosen, int automaticScale);
    // The key help, naming the keys in use, and at its foot the pause key (and the pad's
    // pause button when a pad is connected).
    static Screen instruction(const KeyMap& keys, bool padConnected = false);
    // The foot line of the Instruction screen.
    // What the corner panel of a game shows, named by its labels.
    static std::string panelText();
    static std::string pauseText(const KeyMap& keys, bool padConnected);
    static Screen author();

    // The colour behind every button screen; the information screens' labels are drawn in it.
    static ALLEGRO_COLOR background();
    // The colour of a list screen's title and hint, readable on the background.
    static ALLEGRO_COLOR lightText();
};
