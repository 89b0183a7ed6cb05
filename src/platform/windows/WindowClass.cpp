#include "platform/WindowClass.h"

// Windows groups a window in the task bar by its program file, which the game's icon and
// version information already name: there is no class to give.
bool WindowClass::name(ALLEGRO_DISPLAY*) {
    return true;
}
