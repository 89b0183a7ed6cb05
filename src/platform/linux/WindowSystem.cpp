#include "platform/WindowSystem.h"

#include <cstdlib>

#include <X11/Xlib.h>

void WindowSystem::prepareKeyboard() {
    // The game reads keys, never typed text: Xlib need not parse the locale's table of
    // compose sequences (thousands of lines, most of the keyboard's start-up) for it.
    setenv("XCOMPOSEFILE", "/dev/null", 0);
}

int WindowSystem::displayFlags() {
    return 0; // Allegro's X11 displays are OpenGL ones
}

void WindowSystem::fitNewDisplay(ALLEGRO_DISPLAY*) {}

std::string WindowSystem::displayFailure() {
    ::Display* server = XOpenDisplay(nullptr);
    if (server == nullptr) {
        return ""; // no answer either way
    }
    int opcode = 0;
    int firstEvent = 0;
    int firstError = 0;
    const bool offers = XQueryExtension(server, "GLX", &opcode, &firstEvent, &firstError);
    XCloseDisplay(server);
    return offers ? "" : ": the X server offers no OpenGL (its GLX extension is missing)";
}

const char* WindowSystem::noDisplayHint() {
    return " (is DISPLAY set and an X server running?)";
}
