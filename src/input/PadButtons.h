#pragma once

#include <string>

// The numbers a joystick driver gives a pad's buttons, turned into the game's: those of the
// library's Linux driver on a standard pad (0 A, 1 B, 2 X, 3 Y, 4 left shoulder, 5 right
// shoulder, 6 Back, 7 Start, 8 Guide, 9 left stick, 10 right stick), which the key map's
// defaults and the settings file count in. The library's Windows XInput driver numbers them
// otherwise (its shoulders the other way round, Back 8, Start 9, the sticks' buttons 7 and 6)
// and sends the D-pad as buttons 10 to 13 (right, left, down, up), which become directions.
// Each driver's numbers stand in a table; a pad of any other driver keeps its own numbers.
class PadButtons {
  public:
    enum Layout { Standard, XInput };
    // The D-pad's directions, the bits of PadState::Direction.
    enum Direction { NoDirection = 0, Up = 1, Left = 2, Down = 4, Right = 8 };

    // What a button of the driver is in the game: a button of its numbering, or a D-pad
    // direction with button -1.
    struct Meaning {
        int button;
        int direction;
    };

    // The layout of a pad the library names so (al_get_joystick_name): "XInput Joystick 0" is
    // one of the XInput driver's.
    static Layout layoutOf(const std::string& joystickName);
    static Meaning meaning(Layout layout, int button);
};
