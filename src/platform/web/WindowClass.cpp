#include "platform/WindowClass.h"

const char* const WindowClass::applicationId = "io.github.mirelock.mirelock";

bool WindowClass::name(ALLEGRO_DISPLAY*) {
    return false; // a page's canvas has no window class; the page's title names it
}
