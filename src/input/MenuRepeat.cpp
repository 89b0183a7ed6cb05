/*
 * Remembers the last pressed key that moves or steps, and gives its command again while it is
 * held. The frame of the press itself only starts the delay and returns None.
 */
#include "input/MenuRepeat.h"

#include "input/KeyBits.h"

MenuKeys::Command MenuRepeat::take(const ALLEGRO_KEYBOARD_STATE& before,
                                   const ALLEGRO_KEYBOARD_STATE& now, const KeyMap& keys,
                                   double seconds) {
    for (int candidate = 1; candidate < ALLEGRO_KEY_MAX; candidate++) {
        const MenuKeys::Command command = MenuKeys::command(candidate, keys);
        if (KeyBits::pressedAnew(now, before, candidate) && command != MenuKeys::None &&
            command != MenuKeys::Activate) {
            key = candidate;
            due = seconds + delay;
        }
    }
    if (key && !al_key_down(&now, key)) {
        key = 0;
    }
    // Pressed at 1.0, a key is due at 1.4; taken at 1.41, it is next due at 1.525.
    if (!key || seconds < due) {
        return MenuKeys::None;
    }
    // One step a frame at most: a stalled frame does not make the light jump.
    due = seconds - due < interval ? due + interval : seconds + interval;
    return MenuKeys::command(key, keys);
}
