#include "platform/ScreenSaver.h"

// A page has no screen saver to hold off: the browser keeps a visible tab's screen as it
// decides, and the library's own inhibition is all a page can ask for.
ScreenSaver::~ScreenSaver() {}

bool ScreenSaver::suspend(bool suspended) {
    return !suspended;
}
