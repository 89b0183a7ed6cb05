#pragma once

// SIGTERM, SIGINT and SIGHUP (a session's end, Ctrl+C in the terminal, the system shutting
// down; on Windows Ctrl+C or Ctrl+Break, the console closed, logging off or shutting down) ask
// the game to close as the window's close button does: the game in play is kept and the
// program ends with status 0, rather than dying with the game lost.
class StopSignals {
  public:
    // Installed once, before the window is made.
    static void install();
    // Whether one of them has come.
    static bool caught();
};
