#pragma once

#include <string>

#include <allegro5/allegro.h>

// Which key does what in a game. The actors read the default keys (W/A/S/D, the arrows, left
// Shift, left Ctrl); gameKeys turns the keyboard the player presses into the keyboard they
// read, so a rebound key acts exactly as the default key it stands for.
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

    static int defaultKey(Action action);
    int key(Action action) const { return keys[action]; }
    // Puts the action on the key. An action already on that key takes this action's old key.
    // False, and nothing changes, for a key the game keeps for itself (Escape leaves, F11
    // switches full screen) or a code that is no key.
    bool bind(Action action, int key);
    static bool bindable(int key);
    void restoreDefaults();
    bool isDefault() const;
    bool operator==(const KeyMap& other) const;
    bool operator!=(const KeyMap& other) const { return !(*this == other); }

    // The keyboard the actors read: the default key of every action whose key is down.
    ALLEGRO_KEYBOARD_STATE gameKeys(const ALLEGRO_KEYBOARD_STATE& pressed) const;
    // Whether the action's key is down on the keyboard the player presses.
    bool down(Action action, const ALLEGRO_KEYBOARD_STATE& pressed) const;

    // "Walk up", as the Settings screen lists the actions.
    static const char* actionName(Action action);
    // "walk_up", as the settings file names them.
    static const char* settingName(Action action);
    // A key as the screens name it: "W", "Up", "Shift" (left Shift), "Right Shift", "Space".
    static std::string keyName(int key);
    // The Instruction screen's lines for walking and firing: "W/A/S/D", and "Arrows" while
    // the four arrows fire in their own directions.
    std::string walkKeysText() const;
    std::string fireKeysText() const;

  private:
    // Names up/left/down/right of the four actions from first, joined by '/'.
    std::string fourKeysText(Action first) const;

    int keys[ActionCount];
};
