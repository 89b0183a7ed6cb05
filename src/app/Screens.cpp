#include "app/Screens.h"

namespace {

ALLEGRO_COLOR black() {
    return al_map_rgb(0, 0, 0);
}

// A button of the menu's column: lightened under the pointer, a click asks for its code.
ScreenButton menuButton(const char* text, int code) {
    return {text, 1, black(), true, true, code};
}

// A line of text in a centred column, deaf to the pointer.
ScreenButton label(const char* text, double fontDivisor = 1, ALLEGRO_COLOR color = black()) {
    return {text, fontDivisor, color, true, false, 0};
}

} // namespace

ALLEGRO_COLOR Screens::background() {
    return al_map_rgb_f(0.25, 0.2, 0.2);
}

Screen Screens::menu() {
    return {0,
            al_map_rgb(185, 122, 87),
            al_map_rgb(136, 0, 21),
            3,
            true,
            {menuButton("Play", 1), menuButton("Settings", 2), menuButton("Instruction", 3),
             menuButton("Author", 4), menuButton("Exit", 5)}};
}

Screen Screens::settings() {
    // The one label outside a column: it stands in the middle of the screen.
    const ScreenButton notAvailable = {"Not available", 1, black(), false, false, 0};
    return {2, background(), background(), 3, false, {notAvailable}};
}

Screen Screens::instruction() {
    return {3,
            background(),
            background(),
            3,
            false,
            {label("W/A/S/D - Move"), label("Arrows - shot"), label("Shift - sprint"),
             label("Ctrl - sneak"), label("Esc - Exit")}};
}

Screen Screens::author() {
    const ALLEGRO_COLOR purple = al_map_rgb(184, 3, 255);
    return {4,
            background(),
            background(),
            1,
            false,
            {label("Autor:"), label("Jan Przykladowy \"Tarnby\"", 1, purple),
             label("https://example.org/~tarnby", 2, purple),
             label("Goscinnie, udostepnili twarze jako potwory:", 2),
             label("Piotr Wzorcowy jako \"Zombie\"", 1.5, al_map_rgb(255, 128, 128)),
             label("Pawel Probny jako \"Skeleton\"", 1.5, al_map_rgb(0, 128, 0))}};
}
