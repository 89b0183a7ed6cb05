#pragma once

// Small helpers shared by the headless unit tests.

#include <initializer_list>

#include <allegro5/allegro.h>
#include <allegro5/allegro_font.h>
#include <allegro5/allegro_image.h>
#include <allegro5/allegro_primitives.h>
#include <allegro5/allegro_ttf.h>

#include "actors/Bullet.h"
#include "actors/Entity.h"
#include "input/KeyMap.h"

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

// A mouse state: the pointer at x, y with the buttons' bits (1 the primary) down.
inline ALLEGRO_MOUSE_STATE mouseAt(int x, int y, int buttons = 0) {
    ALLEGRO_MOUSE_STATE mouse{};
    mouse.x = x;
    mouse.y = y;
    mouse.buttons = buttons;
    return mouse;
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

// The controls the default keys give with exactly these keys down.
template <typename Keys> Controls controlsWithKeys(const Keys& keys) {
    return KeyMap().controls(keyboardWithKeys(keys));
}

inline Controls controlsWith(std::initializer_list<int> keys) {
    return controlsWithKeys(keys);
}

// A killing blow for one actor: a bullet stronger than any actor's health.
inline void strikeDown(Entity* actor) {
    Bullet blow(nullptr, 1, 1, 0, 0, 1000, 0, 0, 10);
    actor->getDamage(&blow);
}

// A small memory bitmap as the drawing target of game frames, and a font for their counter.
struct HeadlessScreen {
    explicit HeadlessScreen(int width = 64, int height = 64)
        : screen(al_create_bitmap(width, height)), font(al_create_builtin_font()) {
        al_set_target_bitmap(screen);
    }
    ~HeadlessScreen() {
        al_destroy_font(font);
        al_destroy_bitmap(screen);
    }
    HeadlessScreen(const HeadlessScreen&) = delete;
    HeadlessScreen& operator=(const HeadlessScreen&) = delete;

    ALLEGRO_BITMAP* screen;
    ALLEGRO_FONT* font;
};
