/*
 * Turns key changes into menu commands and moves a highlight over a row of buttons. pressed
 * compares two keyboard states and hands each new key to command, while step works on its own from
 * a list of flags. Nothing is kept between calls, so the caller holds the earlier keyboard state
 * and the highlight.
 */
#include "input/MenuKeys.h"

#include "input/KeyBits.h"

MenuKeys::Command MenuKeys::command(int key, const KeyMap& keys) {
    // The tests run in order, so with WalkDown bound to the Up arrow that key still gives
    // Previous.
    if (key == ALLEGRO_KEY_UP || key == keys.key(KeyMap::WalkUp)) {
        return Previous;
    }
    if (key == ALLEGRO_KEY_DOWN || key == keys.key(KeyMap::WalkDown)) {
        return Next;
    }
    if (key == ALLEGRO_KEY_LEFT || key == keys.key(KeyMap::WalkLeft)) {
        return Less;
    }
    if (key == ALLEGRO_KEY_RIGHT || key == keys.key(KeyMap::WalkRight)) {
        return More;
    }
    if (key == ALLEGRO_KEY_ENTER || key == ALLEGRO_KEY_PAD_ENTER || key == ALLEGRO_KEY_SPACE) {
        return Activate;
    }
    return None;
}

std::vector<MenuKeys::Command> MenuKeys::pressed(const ALLEGRO_KEYBOARD_STATE& before,
                                                 const ALLEGRO_KEYBOARD_STATE& now,
                                                 const KeyMap& keys) {
    std::vector<Command> commands;
    for (int key = 1; key < ALLEGRO_KEY_MAX; key++) {
        if (KeyBits::pressedAnew(now, before, key)) {
            const Command given = command(key, keys);
            if (given != None) {
                commands.push_back(given);
            }
        }
    }
    return commands;
}

int MenuKeys::step(const std::vector<bool>& choosable, int from, int direction) {
    const int count = (int)choosable.size();
    if (count == 0) {
        return -1;
    }
    // With none chosen yet, down starts at the first button and up at the last.
    int at = from < 0 || from >= count ? (direction > 0 ? -1 : count) : from;
    for (int tried = 0; tried < count; tried++) {
        // Adding count keeps the remainder from going negative: with 4 buttons, up from 0 gives
        // (-1 + 4) % 4 = 3.
        at = ((at + direction) % count + count) % count;
        if (choosable[at]) {
            return at;
        }
    }
    return -1;
}
