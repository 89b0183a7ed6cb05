#pragma once

#include <allegro5/allegro.h>

// The one writer of a key's bit in a keyboard state. Allegro offers no setter, yet the game
// hands the actors a keyboard of its own making (rebound keys, a pad's buttons, a tap between
// two frames), so the bit that al_key_down tests is set and cleared here alone. Beside it, the
// two readings that the game's key rules share.
class KeyBits {
  public:
    // The key is down now and was not before: pressed anew in this frame.
    static bool pressedAnew(const ALLEGRO_KEYBOARD_STATE& now, const ALLEGRO_KEYBOARD_STATE& before,
                            int key) {
        return al_key_down(&now, key) && !al_key_down(&before, key);
    }
    // Either Alt key is down.
    static bool altDown(const ALLEGRO_KEYBOARD_STATE& keyboard) {
        return al_key_down(&keyboard, ALLEGRO_KEY_ALT) || al_key_down(&keyboard, ALLEGRO_KEY_ALTGR);
    }
    // Marks the key down, as al_key_down reads it.
    static void setDown(ALLEGRO_KEYBOARD_STATE& keyboard, int key);
    // Marks the key up, as if it had been released.
    static void setUp(ALLEGRO_KEYBOARD_STATE& keyboard, int key);
};
