#pragma once

#include <allegro5/allegro.h>

// The window's class (WM_CLASS on X11), by which a desktop ties a window to its desktop entry:
// the library names it after the program file, and the game gives it the entry's name instead,
// so that docks and task bars group the window with its launcher. One version per system
// (linux/ for X11; windows/, where a window has no such name and the task bar groups it by
// its program file).
class WindowClass {
  public:
    // The name of the game's desktop entry (without ".desktop").
    static constexpr const char* applicationId = "io.github.mirelock.mirelock";

    // Gives the display's window the class and the instance name applicationId; false when
    // the window system cannot be reached. Nothing to do, and true, where windows have no
    // class.
    static bool name(ALLEGRO_DISPLAY* display);
};
