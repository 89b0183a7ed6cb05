#include "platform/WindowClass.h"

bool WindowClass::name(ALLEGRO_DISPLAY*) {
    return false; // a page's canvas has no window class; the page's title names it
}
