/*
 * Converts between the actors' keyboard and a 16-bit set of actions, both ways through one table,
 * so the two directions cannot disagree. W and left Shift down give 1 | 256 = 257, and 257 gives
 * back a keyboard with just those two keys down.
 */
#include "input/GameActions.h"

#include "input/KeyBits.h"

namespace {

// Each action's bit and the default key the actors read for it.
const struct {
    GameActions::Bit bit;
    int key;
} actionKeys[] = {
    {GameActions::WalkUp, ALLEGRO_KEY_W},      {GameActions::WalkDown, ALLEGRO_KEY_S},
    {GameActions::WalkLeft, ALLEGRO_KEY_A},    {GameActions::WalkRight, ALLEGRO_KEY_D},
    {GameActions::FireUp, ALLEGRO_KEY_UP},     {GameActions::FireDown, ALLEGRO_KEY_DOWN},
    {GameActions::FireLeft, ALLEGRO_KEY_LEFT}, {GameActions::FireRight, ALLEGRO_KEY_RIGHT},
    {GameActions::Sprint, ALLEGRO_KEY_LSHIFT}, {GameActions::Sneak, ALLEGRO_KEY_LCTRL},
};

} // namespace

uint16_t GameActions::fromKeys(const ALLEGRO_KEYBOARD_STATE& keyboard) {
    uint16_t actions = 0;
    for (const auto& action : actionKeys) {
        if (al_key_down(&keyboard, action.key)) {
            actions |= action.bit;
        }
    }
    return actions;
}

ALLEGRO_KEYBOARD_STATE GameActions::toKeys(uint16_t actions) {
    // Starts with every key up. Bits that have no entry in the table press nothing, and keys
    // outside the table are lost on the way through the bits.
    ALLEGRO_KEYBOARD_STATE keyboard{};
    for (const auto& action : actionKeys) {
        if (actions & action.bit) {
            KeyBits::setDown(keyboard, action.key);
        }
    }
    return keyboard;
}
