/*
 * Merges queued events with a once-a-frame poll, so that a press shorter than a frame still
 * reaches the game. Events go through record as they arrive; poll then reads the devices, adds the
 * taps and moves the pads on to the new frame. After that, gameControls and menuCommands turn the
 * keyboard states and the pads' readings into actions and commands.
 */
#include "input/FrameInput.h"

#include "input/KeyBits.h"

void FrameInput::record(const ALLEGRO_EVENT& event) {
    gamepads.record(event);
    // Anything but a tick may change what a screen shows: a key, the pointer, a pad, the window
    // uncovered, resized or given or taken the focus.
    if (event.type != ALLEGRO_EVENT_TIMER) {
        activity = true;
    }
    // The keycode indexes keyDown and keyPressed below, so one outside the arrays must stop here;
    // it has already counted as activity.
    if ((event.type == ALLEGRO_EVENT_KEY_DOWN || event.type == ALLEGRO_EVENT_KEY_UP) &&
        (event.keyboard.keycode <= 0 || event.keyboard.keycode >= ALLEGRO_KEY_MAX)) {
        return;
    }
    // Buttons are kept as bits of an int: button 1 is bit 0 and button 31 is bit 30, the highest
    // below the sign bit.
    if ((event.type == ALLEGRO_EVENT_MOUSE_BUTTON_DOWN ||
         event.type == ALLEGRO_EVENT_MOUSE_BUTTON_UP) &&
        (event.mouse.button < 1 || event.mouse.button > 31)) {
        return;
    }
    switch (event.type) {
    case ALLEGRO_EVENT_KEY_DOWN:
        // A press the last poll already saw down is not a new one.
        if (!keyDown[event.keyboard.keycode]) {
            keyPressed[event.keyboard.keycode] = true;
        }
        keyDown[event.keyboard.keycode] = true;
        break;
    case ALLEGRO_EVENT_KEY_UP:
        // keyPressed stays set, which is how addTaps later learns of a key already released.
        keyDown[event.keyboard.keycode] = false;
        break;
    case ALLEGRO_EVENT_MOUSE_BUTTON_DOWN: {
        const int bit = 1 << (event.mouse.button - 1);
        if (!(buttonsDown & bit)) {
            // Only the first new press since the last poll sets the position; further buttons
            // tapped in the same frame share it.
            if (!buttonsPressed) {
                pressX = event.mouse.x;
                pressY = event.mouse.y;
            }
            buttonsPressed |= bit;
        }
        buttonsDown |= bit;
        break;
    }
    case ALLEGRO_EVENT_MOUSE_BUTTON_UP:
        buttonsDown &= ~(1 << (event.mouse.button - 1));
        break;
    case ALLEGRO_EVENT_DISPLAY_SWITCH_OUT:
        focusLost = true;
        break;
    default:
        break;
    }
}

bool FrameInput::takeActivity(const ALLEGRO_KEYBOARD_STATE& keyboard,
                              const ALLEGRO_MOUSE_STATE& mouse) {
    bool active = activity || mouse.buttons != 0;
    activity = false;
    // Skipped when activity is already known; otherwise it stops at the first held key.
    for (int key = 1; key < ALLEGRO_KEY_MAX && !active; key++) {
        active = al_key_down(&keyboard, key);
    }
    return active;
}

void FrameInput::poll(ALLEGRO_KEYBOARD_STATE& keyboard, ALLEGRO_MOUSE_STATE& mouse) {
    al_get_keyboard_state(&keyboard);
    al_get_mouse_state(&mouse);
    addTaps(keyboard, mouse);
    gamepads.nextFrame();
}

void FrameInput::addTaps(ALLEGRO_KEYBOARD_STATE& keyboard, ALLEGRO_MOUSE_STATE& mouse) {
    for (int key = 1; key < ALLEGRO_KEY_MAX; key++) {
        // Taken before setDown, so a tap is not remembered as a held key and the next press counts
        // as new.
        keyDown[key] = al_key_down(&keyboard, key);
        if (keyPressed[key] && !keyDown[key]) {
            KeyBits::setDown(keyboard, key);
        }
        keyPressed[key] = false;
    }
    // Pressed since the last poll but up now: with pressed bits 101 and held bits 001, tapped is
    // 100.
    const int tapped = buttonsPressed & ~mouse.buttons;
    buttonsDown = mouse.buttons;
    if (tapped) {
        // The click counts where it was made, even if the pointer has moved on.
        mouse.buttons |= tapped;
        mouse.x = pressX;
        mouse.y = pressY;
    }
    buttonsPressed = 0;
    if (swallowed) {
        const int key = swallowed;
        // Swallowing ends at the first poll that finds the key up, but a tap marked down above
        // prolongs it by a frame. The local copy is needed because swallowed may become 0 before
        // setUp.
        swallowed = al_key_down(&keyboard, key) ? key : 0;
        KeyBits::setUp(keyboard, key);
    }
}

Controls FrameInput::gameControls(const ALLEGRO_KEYBOARD_STATE& pressed, const KeyMap& keys) const {
    Controls controls = keys.controls(pressed);
    gamepads.addControls(controls, keys);
    return controls;
}

std::vector<MenuKeys::Command> FrameInput::menuCommands(const ALLEGRO_KEYBOARD_STATE& before,
                                                        const ALLEGRO_KEYBOARD_STATE& now,
                                                        const KeyMap& keys, double seconds) {
    std::vector<MenuKeys::Command> commands = MenuKeys::pressed(before, now, keys);
    const MenuKeys::Command repeated = repeat.take(before, now, keys, seconds);
    if (repeated != MenuKeys::None) {
        commands.push_back(repeated);
    }
    for (MenuKeys::Command command : gamepads.menuCommands()) {
        commands.push_back(command);
    }
    return commands;
}

void FrameInput::swallow(ALLEGRO_KEYBOARD_STATE& keyboard, int key) {
    // One key at a time: a second call replaces the first key. Later polls keep it up through
    // addTaps.
    swallowed = key;
    KeyBits::setUp(keyboard, key);
}
