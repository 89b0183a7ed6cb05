#pragma once

// Holds the system's screen saver (and its display power saving) off while asked to, one
// version per system. On X11 (linux/) the library's own inhibition only resets the saver's
// timer every ten seconds, which a shorter timeout beats, so the MIT-SCREEN-SAVER extension's
// suspension holds it off as well, on a connection of its own: the server lifts the suspension
// when the connection closes, so a process that ends in any way leaves the screen saver as it
// found it. On Windows the library's inhibition holds it off alone.
class ScreenSaver {
  public:
    ScreenSaver() = default;
    ~ScreenSaver();
    ScreenSaver(const ScreenSaver&) = delete;
    ScreenSaver& operator=(const ScreenSaver&) = delete;

    // Suspends the screen saver, or lets it be again; false when the system cannot be asked.
    // The library must be installed.
    bool suspend(bool suspended);

  private:
    // The system's own link to its window server, where the suspension needs one (X11).
    struct Connection;
    Connection* connection = nullptr;
};
