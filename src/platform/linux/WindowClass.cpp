#include "platform/WindowClass.h"

#include <cstdio>

#include <allegro5/allegro_x.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

// Whether the window has a class yet: the library's own request may still be on its way.
bool hasClass(Display* connection, Window window) {
    XClassHint hint{};
    if (!XGetClassHint(connection, window, &hint)) {
        return false;
    }
    XFree(hint.res_name);
    XFree(hint.res_class);
    return true;
}

} // namespace

bool WindowClass::name(ALLEGRO_DISPLAY* display) {
    const XID window = al_get_x_window_id(display);
    // A connection of our own: the library keeps its own to itself.
    Display* connection = window ? XOpenDisplay(nullptr) : nullptr;
    if (!connection) {
        return false;
    }
    // The library names the window from its own connection, sent with its first requests;
    // ours must come after, or the library's name wins. A second at most.
    for (int wait = 0; wait < 1000 && !hasClass(connection, window); wait++) {
        al_rest(0.001);
    }
    char name[64];
    std::snprintf(name, sizeof name, "%s", applicationId);
    XClassHint hint;
    hint.res_name = name;
    hint.res_class = name;
    XSetClassHint(connection, window, &hint);
    XSync(connection, False);
    XCloseDisplay(connection);
    return true;
}
