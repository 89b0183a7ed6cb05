#pragma once

#include <string>

#include <allegro5/allegro.h>

// What the window system needs of the game, one version per system (linux/ for X11,
// windows/).
class WindowSystem {
  public:
    // Before the keyboard is installed.
    static void prepareKeyboard();
    // Display flags the game's drawing needs on top of its mode's: OpenGL, which the tiles use
    // directly (the default display on X11, asked for on Windows).
    static int displayFlags();
    // Just after the display is made: in a browser, its canvas takes every device pixel of the
    // page (Allegro halves a high-density canvas as it would a desktop window). Nothing on the
    // desktop.
    static void fitNewDisplay(ALLEGRO_DISPLAY* display);
    // Why a display cannot be made, when the system can tell ("" when it cannot), appended
    // to the line that says it could not.
    static std::string displayFailure();
    // What to check when the system offers no display at all.
    static const char* noDisplayHint();
};
