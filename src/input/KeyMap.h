#pragma once

#include <string>

#include <allegro5/allegro.h>

#include "input/Controls.h"

// Which key, and which gamepad button, does what in a game. controls turns the keyboard the
// player presses into the actors' controls, so a rebound key acts exactly as the default key
// it stands for.
// A pad's buttons are numbered as the library reports them, from 0; on a standard pad 0 is
// the bottom face button (A), 1 the right (B), 2 the left (X), 3 the top (Y), 4 and 5 the
// left and right shoulders and 7 Start.
class KeyMap {
  public:
    // In the order the Instruction screen names the walk and fire keys: up/left/down/right.
    enum Action {
        WalkUp,
        WalkLeft,
        WalkDown,
        WalkRight,
        FireUp,
        FireLeft,
        FireDown,
        FireRight,
        Sprint,
        Sneak,
        Pause,
        ActionCount
    };

    // Every action on its default key.
    KeyMap();

    // No button: the action has none on the pad (walking is the sticks' and the D-pad's).
    static constexpr int noButton = -1;
    static constexpr int buttonCount = 32;

    static int defaultKey(Action action);
    int key(Action action) const { return keys[action]; }
    static int defaultButton(Action action);
    int button(Action action) const { return buttons[action]; }
    // Puts the action on the pad button; an action already on it takes this action's old
    // button. False, and nothing changes, for a number that is no button.
    bool bindButton(Action action, int button);
    // The action has no pad button.
    void clearButton(Action action) { buttons[action] = noButton; }
    // Puts the action on the key. An action already on that key takes this action's old key.
    // False, and nothing changes, for a key the game keeps for itself (Escape leaves, F11
    // switches full screen) or a code that is no key.
    bool bind(Action action, int key);
    static bool bindable(int key);
    void restoreDefaults();
    bool isDefault() const;
    bool operator==(const KeyMap& other) const;
    bool operator!=(const KeyMap& other) const { return !(*this == other); }

    // The actors' controls: every action whose key is down (the pause is no control).
    Controls controls(const ALLEGRO_KEYBOARD_STATE& pressed) const;
    // The control an action asks for; 0 for the pause.
    static uint16_t controlOf(Action action);
    // Whether the action's key is down on the keyboard the player presses.
    bool down(Action action, const ALLEGRO_KEYBOARD_STATE& pressed) const;

    // "Walk up", as the Settings screen lists the actions.
    static const char* actionName(Action action);
    // "walk_up", as the settings file names them.
    static const char* settingName(Action action);
    // A key as the screens name it: "W", "Up", "Shift" (left Shift), "Right Shift", "Space".
    static std::string keyName(int key);
    // "Button 1" for button 0: the screens count a pad's buttons from 1.
    static std::string buttonName(int button);
    // The Instruction screen's lines for walking and firing: "W/A/S/D", and "Arrows" while
    // the four arrows fire in their own directions.
    std::string walkKeysText() const;
    std::string fireKeysText() const;

  private:
    // Puts the action on the value in the table of keys or buttons; an action that had the
    // value takes the action's old one.
    static void putInPlace(int (&table)[ActionCount], Action action, int value);
    // Names up/left/down/right of the four actions from first, joined by '/'.
    std::string fourKeysText(Action first) const;

    int keys[ActionCount];
    int buttons[ActionCount];
};
