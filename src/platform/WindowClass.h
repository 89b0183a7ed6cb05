#pragma once

#include <allegro5/allegro.h>

// The window's class (WM_CLASS), by which a desktop ties a window to its desktop entry: the
// library names it after the program file, and the game gives it the entry's name instead, so
// that docks and task bars group the window with its launcher.
class WindowClass {
  public:
    // The name of the game's desktop entry (without ".desktop").
    static const char* const applicationId;

    // Gives the display's window the class and the instance name applicationId; false when
    // the window system cannot be reached.
    static bool name(ALLEGRO_DISPLAY* display);
};
