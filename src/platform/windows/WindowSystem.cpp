#include "platform/WindowSystem.h"

#include <allegro5/allegro.h>

void WindowSystem::prepareKeyboard() {}

int WindowSystem::displayFlags() {
    return ALLEGRO_OPENGL; // Allegro's Windows default is Direct3D
}

void WindowSystem::fitNewDisplay(ALLEGRO_DISPLAY*) {}

std::string WindowSystem::displayFailure() {
    return ""; // Windows does not say why; the line names the size asked for
}

const char* WindowSystem::noDisplayHint() {
    return "";
}
