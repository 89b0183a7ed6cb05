#include "platform/WindowSystem.h"

#include <SDL2/SDL.h>
#include <allegro5/allegro.h>

void WindowSystem::prepareKeyboard() {
    // The keys go to the game only while its canvas has the focus (the page is clicked), and
    // the browser keeps the rest of the page's.
    SDL_SetHint(SDL_HINT_EMSCRIPTEN_KEYBOARD_ELEMENT, "#canvas");
}

int WindowSystem::displayFlags() {
    // The canvas follows the page's size in whatever mode, at the device's pixel ratio (SDL's
    // resizable windows are sized by the page's CSS and drawn at that ratio). Allegro's
    // displays on SDL draw through WebGL (OpenGL ES 2) by themselves.
    return ALLEGRO_RESIZABLE;
}

std::string WindowSystem::displayFailure() {
    return ": the browser offers no WebGL";
}

const char* WindowSystem::noDisplayHint() {
    return " (the browser offers no WebGL)";
}
