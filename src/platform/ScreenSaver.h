#pragma once

// Xlib's connection, kept out of the includers' names (Xlib defines None, Screen, ...).
struct _XDisplay;

// Holds the X server's screen saver (and its display power saving) off while asked to, through
// the MIT-SCREEN-SAVER extension's suspension, on a connection of its own: the library's own
// inhibition only resets the saver's timer every ten seconds, which a shorter timeout beats.
// The server lifts the suspension when the connection closes, so a process that ends in any
// way leaves the screen saver as it found it.
class ScreenSaver {
  public:
    ScreenSaver() = default;
    ~ScreenSaver();
    ScreenSaver(const ScreenSaver&) = delete;
    ScreenSaver& operator=(const ScreenSaver&) = delete;

    // Suspends the screen saver, or lets it be again; false when the server cannot be asked.
    bool suspend(bool suspended);

  private:
    _XDisplay* connection = nullptr;
};
