#pragma once

#include <cstdint>

#include <allegro5/allegro.h>

// The actions the actors read in a game frame, as bits: walking, firing, sprint and sneak. The
// keyboard the actors read (the default keys of what the keys and the pads ask for) becomes
// these bits, and the bits become that keyboard again, so a game's frames can be kept in a few
// bytes and played again exactly.
class GameActions {
  public:
    enum Bit : uint16_t {
        WalkUp = 1 << 0,
        WalkDown = 1 << 1,
        WalkLeft = 1 << 2,
        WalkRight = 1 << 3,
        FireUp = 1 << 4,
        FireDown = 1 << 5,
        FireLeft = 1 << 6,
        FireRight = 1 << 7,
        Sprint = 1 << 8,
        Sneak = 1 << 9,
    };
    // Every bit that names an action; others are not actions.
    static constexpr uint16_t all = (1 << 10) - 1;

    // The actions whose default keys are down in the actors' keyboard.
    static uint16_t fromKeys(const ALLEGRO_KEYBOARD_STATE& keyboard);
    // The actors' keyboard with exactly the default keys of the actions down.
    static ALLEGRO_KEYBOARD_STATE toKeys(uint16_t actions);
};
