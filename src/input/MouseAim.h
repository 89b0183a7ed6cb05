#pragma once

#include <string>

#include <allegro5/allegro.h>

#include "input/Controls.h"

// Aiming by the mouse: while the left button is held, the player fires toward the pointer, at
// any angle. Chosen on the Settings screen (or for one run on the command line); with aim by
// the keys the mouse plays no part in a game.
class MouseAim {
  public:
    enum Mode { Keys, Mouse };

    // "keys" or "mouse", as the settings file and the command line name them.
    static const char* modeName(Mode mode);
    // False for any other word.
    static bool readMode(const std::string& word, Mode& mode);

    // The left button held fires toward the pointer from (fromX, fromY), the player's middle;
    // both in the screen's pixels, y downwards. A pointer on the player's middle fires nothing.
    static void addControls(Controls& controls, const ALLEGRO_MOUSE_STATE& mouse, double fromX,
                            double fromY);
};
