/*
 * Opens its X connection on the first suspend and reuses it for later calls until destruction.
 */
#include "platform/ScreenSaver.h"

#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>

ScreenSaver::~ScreenSaver() {
    if (connection) {
        XCloseDisplay(connection);
    }
}

bool ScreenSaver::suspend(bool suspended) {
    if (!connection && suspended) {
        connection = XOpenDisplay(nullptr);
        int event = 0;
        int error = 0;
        if (connection && !XScreenSaverQueryExtension(connection, &event, &error)) {
            XCloseDisplay(connection);
            connection = nullptr;
        }
    }
    if (!connection) {
        // Without a connection nothing is suspended, so only a request to suspend fails.
        return !suspended;
    }
    XScreenSaverSuspend(connection, suspended ? True : False);
    // Xlib buffers requests; this sends it now.
    XFlush(connection);
    return true;
}
