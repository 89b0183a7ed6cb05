/*
 * Keeps one key and one pad button for each action, starting from a table of defaults, and reads
 * the keyboard through them. The action's number indexes the table and both arrays, so the order
 * of the enum ties all three together. Binding goes through one routine that swaps values, so
 * starting from the defaults no two actions end up on the same key. The text methods turn the
 * current keys into names for the screens and change nothing.
 */
#include "input/KeyMap.h"

namespace {

// One row for each action, in the order of KeyMap::Action, because rows are looked up by the
// action's number. A row left out would still compile: the last one would then be zeros and null
// names.
struct ActionEntry {
    // The bits that controls() sets while the action's key is down; 0 sets none.
    uint16_t control;
    int defaultKey;
    int defaultButton;
    const char* name;
    const char* setting;
};

const int none = KeyMap::noButton;

// The face buttons fire the way they lie: Y up, X left, A down, B right; the right shoulder
// sprints, the left one sneaks, Start pauses.
const ActionEntry actions[KeyMap::ActionCount] = {
    {Controls::WalkUp, ALLEGRO_KEY_W, none, "Walk up", "walk_up"},
    {Controls::WalkLeft, ALLEGRO_KEY_A, none, "Walk left", "walk_left"},
    {Controls::WalkDown, ALLEGRO_KEY_S, none, "Walk down", "walk_down"},
    {Controls::WalkRight, ALLEGRO_KEY_D, none, "Walk right", "walk_right"},
    {Controls::FireUp, ALLEGRO_KEY_UP, 3, "Fire up", "fire_up"},
    {Controls::FireLeft, ALLEGRO_KEY_LEFT, 2, "Fire left", "fire_left"},
    {Controls::FireDown, ALLEGRO_KEY_DOWN, 0, "Fire down", "fire_down"},
    {Controls::FireRight, ALLEGRO_KEY_RIGHT, 1, "Fire right", "fire_right"},
    {Controls::Sprint, ALLEGRO_KEY_LSHIFT, 5, "Sprint", "sprint"},
    {Controls::Sneak, ALLEGRO_KEY_LCTRL, 4, "Sneak", "sneak"},
    {0, ALLEGRO_KEY_P, 7, "Pause", "pause"},
};

// The keys whose names are not a plain character.
struct KeyEntry {
    int key;
    const char* name;
};

// Searched from the top by keyName once the letter, digit and F-key ranges have failed. Both
// backslash keys share a name, so a name does not lead back to a single key code.
const KeyEntry namedKeys[] = {
    {ALLEGRO_KEY_UP, "Up"},
    {ALLEGRO_KEY_DOWN, "Down"},
    {ALLEGRO_KEY_LEFT, "Left"},
    {ALLEGRO_KEY_RIGHT, "Right"},
    {ALLEGRO_KEY_LSHIFT, "Shift"},
    {ALLEGRO_KEY_RSHIFT, "Right Shift"},
    {ALLEGRO_KEY_LCTRL, "Ctrl"},
    {ALLEGRO_KEY_RCTRL, "Right Ctrl"},
    {ALLEGRO_KEY_ALT, "Alt"},
    {ALLEGRO_KEY_ALTGR, "AltGr"},
    {ALLEGRO_KEY_LWIN, "Super"},
    {ALLEGRO_KEY_RWIN, "Right Super"},
    {ALLEGRO_KEY_MENU, "Menu"},
    {ALLEGRO_KEY_SPACE, "Space"},
    {ALLEGRO_KEY_ENTER, "Enter"},
    {ALLEGRO_KEY_TAB, "Tab"},
    {ALLEGRO_KEY_BACKSPACE, "Backspace"},
    {ALLEGRO_KEY_INSERT, "Insert"},
    {ALLEGRO_KEY_DELETE, "Delete"},
    {ALLEGRO_KEY_HOME, "Home"},
    {ALLEGRO_KEY_END, "End"},
    {ALLEGRO_KEY_PGUP, "Page Up"},
    {ALLEGRO_KEY_PGDN, "Page Down"},
    {ALLEGRO_KEY_CAPSLOCK, "Caps Lock"},
    {ALLEGRO_KEY_TILDE, "`"},
    {ALLEGRO_KEY_MINUS, "-"},
    {ALLEGRO_KEY_EQUALS, "="},
    {ALLEGRO_KEY_OPENBRACE, "["},
    {ALLEGRO_KEY_CLOSEBRACE, "]"},
    {ALLEGRO_KEY_SEMICOLON, ";"},
    {ALLEGRO_KEY_QUOTE, "'"},
    {ALLEGRO_KEY_BACKSLASH, "\\"},
    {ALLEGRO_KEY_BACKSLASH2, "\\"},
    {ALLEGRO_KEY_COMMA, ","},
    {ALLEGRO_KEY_FULLSTOP, "."},
    {ALLEGRO_KEY_SLASH, "/"},
    {ALLEGRO_KEY_PAD_ENTER, "Pad Enter"},
    {ALLEGRO_KEY_PAD_SLASH, "Pad /"},
    {ALLEGRO_KEY_PAD_ASTERISK, "Pad *"},
    {ALLEGRO_KEY_PAD_MINUS, "Pad -"},
    {ALLEGRO_KEY_PAD_PLUS, "Pad +"},
    {ALLEGRO_KEY_PAD_DELETE, "Pad ."},
};

} // namespace

KeyMap::KeyMap() {
    restoreDefaults();
}

// The action indexes the table unchecked, here and in the other lookups, so ActionCount must not
// be passed.
int KeyMap::defaultKey(Action action) {
    return actions[action].defaultKey;
}

int KeyMap::defaultButton(Action action) {
    return actions[action].defaultButton;
}

bool KeyMap::bindButton(Action action, int button) {
    // The -1 of an action without a button must stop here: putInPlace would match it against each
    // such action and give them all this action's old button.
    if (button < 0 || button >= buttonCount) {
        return false;
    }
    putInPlace(buttons, action, button);
    return true;
}

// With the defaults, binding FireUp to W moves WalkUp to the Up key. Binding WalkUp to button 0
// leaves FireDown, which had it, with WalkUp's old -1, that is, with no button.
void KeyMap::putInPlace(int (&table)[ActionCount], Action action, int value) {
    for (int other = 0; other < ActionCount; other++) {
        // When other is the action itself, this only assigns its own value back.
        if (table[other] == value) {
            table[other] = table[action];
        }
    }
    // Has to follow the loop, which still hands out the old value.
    table[action] = value;
}

bool KeyMap::bindable(int key) {
    return key > 0 && key < ALLEGRO_KEY_MAX && key != ALLEGRO_KEY_ESCAPE && key != ALLEGRO_KEY_F11;
}

bool KeyMap::bind(Action action, int key) {
    if (!bindable(key)) {
        return false;
    }
    putInPlace(keys, action, key);
    return true;
}

void KeyMap::restoreDefaults() {
    for (int action = 0; action < ActionCount; action++) {
        keys[action] = actions[action].defaultKey;
        buttons[action] = actions[action].defaultButton;
    }
}

bool KeyMap::isDefault() const {
    // A newly built map holds the defaults, so a changed pad button counts as much as a changed
    // key.
    return *this == KeyMap();
}

bool KeyMap::operator==(const KeyMap& other) const {
    for (int action = 0; action < ActionCount; action++) {
        if (keys[action] != other.keys[action] || buttons[action] != other.buttons[action]) {
            return false;
        }
    }
    return true;
}

uint16_t KeyMap::controlOf(Action action) {
    return actions[action].control;
}

Controls KeyMap::controls(const ALLEGRO_KEYBOARD_STATE& pressed) const {
    Controls controls;
    for (int action = 0; action < ActionCount; action++) {
        if (al_key_down(&pressed, keys[action])) {
            // Keys held together add their bits: W and D give WalkUp and WalkRight at once.
            controls.actions = (uint16_t)(controls.actions | actions[action].control);
        }
    }
    return controls;
}

bool KeyMap::down(Action action, const ALLEGRO_KEYBOARD_STATE& pressed) const {
    return al_key_down(&pressed, keys[action]);
}

const char* KeyMap::actionName(Action action) {
    return actions[action].name;
}

const char* KeyMap::settingName(Action action) {
    return actions[action].setting;
}

std::string KeyMap::keyName(int key) {
    if (key >= ALLEGRO_KEY_A && key <= ALLEGRO_KEY_Z) {
        // Relies on the library numbering the letters in a row: ALLEGRO_KEY_C lies two past
        // ALLEGRO_KEY_A and gives "C". The digits below work the same way.
        return std::string(1, char('A' + key - ALLEGRO_KEY_A));
    }
    if (key >= ALLEGRO_KEY_0 && key <= ALLEGRO_KEY_9) {
        return std::string(1, char('0' + key - ALLEGRO_KEY_0));
    }
    if (key >= ALLEGRO_KEY_PAD_0 && key <= ALLEGRO_KEY_PAD_9) {
        return "Pad " + std::to_string(key - ALLEGRO_KEY_PAD_0);
    }
    if (key >= ALLEGRO_KEY_F1 && key <= ALLEGRO_KEY_F12) {
        return "F" + std::to_string(key - ALLEGRO_KEY_F1 + 1);
    }
    for (const KeyEntry& entry : namedKeys) {
        if (entry.key == key) {
            return entry.name;
        }
    }
    // A code without a name, such as Escape's, still gets a text.
    return "Key " + std::to_string(key);
}

std::string KeyMap::buttonName(int button) {
    return "Button " + std::to_string(button + 1);
}

std::string KeyMap::walkKeysText() const {
    return fourKeysText(WalkUp);
}

std::string KeyMap::fireKeysText() const {
    // Arrows exchanged among themselves also count as changed: after binding FireUp to Down the
    // text is "Down/Left/Up/Right".
    for (int action = FireUp; action <= FireRight; action++) {
        if (keys[action] != actions[action].defaultKey) {
            return fourKeysText(FireUp);
        }
    }
    return "Arrows";
}

// Three more actions of the same group must follow first in the enum, as they do after WalkUp and
// FireUp.
std::string KeyMap::fourKeysText(Action first) const {
    std::string text;
    for (int action = first; action < first + 4; action++) {
        text += (action == first ? "" : "/") + keyName(keys[action]);
    }
    return text;
}
