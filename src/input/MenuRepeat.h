#pragma once

#include <vector>

#include <allegro5/allegro.h>

#include "input/KeyMap.h"
#include "input/MenuKeys.h"

// A held key that moves a menu's light or steps a row repeats, as on every desktop: one step
// when pressed, then after a delay steps at a steady rate while it stays down. Only the last
// such key pressed repeats; choosing (Enter, Space) never does.
class MenuRepeat {
  public:
    static constexpr double delay = 0.4;
    // Eight steps a second.
    static constexpr double interval = 0.125;

    // The repeated command of this frame (None for none), at the clock's seconds, from the
    // keys down before and now.
    MenuKeys::Command take(const ALLEGRO_KEYBOARD_STATE& before, const ALLEGRO_KEYBOARD_STATE& now,
                           const KeyMap& keys, double seconds);

  private:
    // The key that repeats (0: none) and when its next step is due.
    int key = 0;
    double due = 0;
};
