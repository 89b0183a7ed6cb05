#pragma once

#include <vector>

#include <allegro5/allegro.h>

#include "input/KeyMap.h"

// The button screens by keyboard: which command each newly pressed key gives, and how the
// highlight steps over the buttons that can be chosen. A gamepad would give the same
// commands.
class MenuKeys {
  public:
    enum Command { None, Previous, Next, Activate, Less, More };

    // Up and the walk-up key: the previous button; Down and walk-down: the next; Enter and
    // Space: choose it; Left, Right and the walk-left and walk-right keys: less and more.
    static Command command(int key, const KeyMap& keys);
    // The commands of the keys down now and not before, in key-code order.
    static std::vector<Command> pressed(const ALLEGRO_KEYBOARD_STATE& before,
                                        const ALLEGRO_KEYBOARD_STATE& now, const KeyMap& keys);
    // The next button that can be chosen from the one at from (-1: none yet) in the
    // direction (+1 down, -1 up), wrapping around; -1 when no button can be chosen.
    static int step(const std::vector<bool>& choosable, int from, int direction);
};
