#pragma once

#include <string>

// What the window system needs of the game, one version per system (linux/ for X11,
// windows/).
class WindowSystem {
  public:
    // Before the keyboard is installed.
    static void prepareKeyboard();
    // Display flags the game's drawing needs on top of its mode's: OpenGL, which the tiles use
    // directly (the default display on X11, asked for on Windows).
    static int displayFlags();
    // Why a display cannot be made, when the system can tell ("" when it cannot), appended
    // to the line that says it could not.
    static std::string displayFailure();
    // What to check when the system offers no display at all.
    static const char* noDisplayHint();
};
