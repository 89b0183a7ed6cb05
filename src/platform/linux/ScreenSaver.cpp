/*
 * Holds off the screen saver through Allegro and over an X connection of its own. That connection
 * stays open until the destructor, since the X server drops a client's suspension when the client
 * disconnects.
 */
#include "platform/ScreenSaver.h"

#include <allegro5/allegro.h>

#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>

struct ScreenSaver::Connection {
    Display* display;
};

ScreenSaver::~ScreenSaver() {
    if (connection) {
        XCloseDisplay(connection->display);
        delete connection;
    }
}

bool ScreenSaver::suspend(bool suspended) {
    // The library's inhibition reaches what the system offers beyond the X server's own.
    al_inhibit_screensaver(suspended);
    if (!connection && suspended) {
        Display* display = XOpenDisplay(nullptr);
        int event = 0;
        int error = 0;
        if (display && XScreenSaverQueryExtension(display, &event, &error)) {
            connection = new Connection{display};
        } else if (display) {
            XCloseDisplay(display);
        }
    }
    if (!connection) {
        // With no connection nothing is held, so only a release counts as done.
        return !suspended;
    }
    XScreenSaverSuspend(connection->display, suspended ? True : False);
    // Xlib buffers requests: unflushed, this one could wait unsent.
    XFlush(connection->display);
    return true;
}
