#pragma once

#include <allegro5/allegro.h>

#include "platform/DisplayMode.h"

// The window's mode as it changes while the game runs: the mode it was made in, and whether
// it covers the monitor now (F11, Alt+Enter or the Settings screen). Going full screen and
// back keeps the window's own place and size to come back to. After a change the window may
// have a new size, which takeNewSize reports once.
class WindowMode {
  public:
    explicit WindowMode(DisplayMode made) : made_(made) {}

    // The size a framed window takes when the Settings screen turns the desktop-sized one into
    // it (no larger than the desktop).
    static constexpr int framedWidth = 1280;
    static constexpr int framedHeight = 720;

    // The mode the window was made in, or turned into by the Settings screen since.
    DisplayMode made() const { return made_; }
    // The mode in effect now: full screen after F11, else the window's own.
    DisplayMode current() const { return fullScreenNow ? DisplayMode::FullScreen : made_; }
    // Applies the mode chosen on the Settings screen at once: full screen, a framed window and
    // the desktop-sized frameless one, each into the other; true when it applied now, false when
    // it has to wait for the next start (a window made in full screen mode stays so).
    bool apply(ALLEGRO_DISPLAY* display, DisplayMode wanted);
    // F11 and Alt+Enter pressed anew (down now, not before): full screen and back, in any mode.
    void followKeys(ALLEGRO_DISPLAY* display, const ALLEGRO_KEYBOARD_STATE& now,
                    const ALLEGRO_KEYBOARD_STATE& before);
    // Covers the monitor, or goes back to the window's own place and size; false when the
    // window cannot (made in full screen mode, it stays so).
    bool setFullScreen(ALLEGRO_DISPLAY* display, bool on);
    // Whether a change since the last call may have given the window a new size.
    bool takeNewSize() {
        const bool changed = newSize;
        newSize = false;
        return changed;
    }

  private:
    DisplayMode made_;
    bool fullScreenNow = false;
    // The window's x, y, width and height before it went full screen.
    int windowedPlace[4] = {};
    bool newSize = false;
};
