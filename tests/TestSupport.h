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

// Keyboard states for the tests. Allegro only reads a key state (al_key_down); these are the
// only lines that write its key bits.
inline void setKey(ALLEGRO_KEYBOARD_STATE& state, int key, bool down) {
    const unsigned bit = 1u << (key % 32);
    if (down) {
        state.__key_down__internal__[key / 32] |= bit;
    } else {
        state.__key_down__internal__[key / 32] &= ~bit;
    }
}

inline void toggleKey(ALLEGRO_KEYBOARD_STATE& state, int key) {
    setKey(state, key, !al_key_down(&state, key));
}

// A keyboard state with exactly the given keys down.
template <typename Keys> ALLEGRO_KEYBOARD_STATE keyboardWithKeys(const Keys& keys) {
    ALLEGRO_KEYBOARD_STATE state{};
    for (int key : keys) {
        setKey(state, key, true);
    }
    return state;
}

inline ALLEGRO_KEYBOARD_STATE keyboardWith(std::initializer_list<int> keys) {
    return keyboardWithKeys(keys);
}
