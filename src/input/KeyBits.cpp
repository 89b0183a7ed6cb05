/*
 * A key is one bit in an array of 32-bit words: key 40 is bit 8 of word 1.
 */
#include "input/KeyBits.h"

void KeyBits::setDown(ALLEGRO_KEYBOARD_STATE& keyboard, int key) {
    keyboard.__key_down__internal__[key / 32] |= 1u << (key % 32);
}

void KeyBits::setUp(ALLEGRO_KEYBOARD_STATE& keyboard, int key) {
    keyboard.__key_down__internal__[key / 32] &= ~(1u << (key % 32));
}
