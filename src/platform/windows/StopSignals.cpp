#include "platform/StopSignals.h"

#include <atomic>

#include <windows.h>

namespace {

std::atomic<bool> stopAsked{false};

// Runs on a thread of its own that the system starts for the event.
BOOL WINAPI noteStop(DWORD event) {
    switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
        stopAsked = true;
        return TRUE;
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
        // The system ends the process as soon as this returns: it waits here while the main
        // loop keeps the game and returns from main, which ends the process (and this thread).
        stopAsked = true;
        Sleep(INFINITE);
        return TRUE;
    default:
        return FALSE;
    }
}

} // namespace

// Ctrl+C and Ctrl+Break in the console the game was started from, that console closed, the
// user logging off and the system shutting down: Windows' counterparts of SIGINT, SIGHUP and
// SIGTERM.
void StopSignals::install() {
    SetConsoleCtrlHandler(noteStop, TRUE);
}

bool StopSignals::caught() {
    return stopAsked;
}
