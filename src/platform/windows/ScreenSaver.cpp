#include "platform/ScreenSaver.h"

#include <allegro5/allegro.h>

// The library's inhibition refuses the requests Windows sends the game's window to start the
// screen saver or power the display down, for as long as it is set and whatever the saver's
// timeout: nothing else is needed, and nothing outlives the process.
ScreenSaver::~ScreenSaver() {}

bool ScreenSaver::suspend(bool suspended) {
    return al_inhibit_screensaver(suspended);
}
