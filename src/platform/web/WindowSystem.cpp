#include "platform/WindowSystem.h"

#include <SDL2/SDL.h>
#include <allegro5/allegro.h>
#include <emscripten/html5.h>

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

void WindowSystem::fitNewDisplay(ALLEGRO_DISPLAY* display) {
    // Allegro's new resizable display on SDL shrinks its window by the pixel ratio, so that a
    // size asked in pixels comes out in pixels on the desktop; the page's CSS sizes the canvas
    // here, so it takes the CSS size times the ratio, as a later resize of the page gives it.
    double cssWidth = 0, cssHeight = 0;
    emscripten_get_element_css_size("#canvas", &cssWidth, &cssHeight);
    const double ratio = emscripten_get_device_pixel_ratio();
    const int width = (int)(cssWidth * ratio), height = (int)(cssHeight * ratio);
    if (width > 0 && height > 0 &&
        (width != al_get_display_width(display) || height != al_get_display_height(display))) {
        al_resize_display(display, width, height);
    }
}

std::string WindowSystem::displayFailure() {
    return ": the browser offers no WebGL";
}

const char* WindowSystem::noDisplayHint() {
    return " (the browser offers no WebGL)";
}
