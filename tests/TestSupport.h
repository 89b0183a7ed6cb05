#pragma once

// Small helpers shared by the headless unit tests.

#include <initializer_list>

#include <allegro5/allegro.h>
#include <allegro5/allegro_font.h>
#include <allegro5/allegro_image.h>
#include <allegro5/allegro_primitives.h>
#include <allegro5/allegro_ttf.h>

// Installs Allegro and its add-ons once, without a display; new bitmaps are memory bitmaps.
inline void ensureAllegro() {
    static bool installed = false;
    if (installed) {
        return;
    }
    al_install_system(ALLEGRO_VERSION_INT, nullptr);
    al_init_image_addon();
    al_init_primitives_addon();
    al_init_font_addon();
    al_init_ttf_addon();
    al_set_new_bitmap_flags(ALLEGRO_MEMORY_BITMAP);
    installed = true;
}

// A keyboard state with exactly the given keys down.
inline ALLEGRO_KEYBOARD_STATE keyboardWith(std::initializer_list<int> keys) {
    ALLEGRO_KEYBOARD_STATE state{};
    for (int key : keys) {
        state.__key_down__internal__[key / 32] |= 1u << (key % 32);
    }
    return state;
}
