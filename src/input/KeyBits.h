#pragma once

#include <allegro5/allegro.h>

// The one writer of a key's bit in a keyboard state. Allegro offers no setter, yet the game
// hands the actors a keyboard of its own making (rebound keys, a pad's buttons, a tap between
// two frames), so the bit that al_key_down tests is set and cleared here alone.
class KeyBits {
  public:
    // Marks the key down, as al_key_down reads it.
    static void setDown(ALLEGRO_KEYBOARD_STATE& keyboard, int key);
    // Marks the key up, as if it had been released.
    static void setUp(ALLEGRO_KEYBOARD_STATE& keyboard, int key);
};
