#pragma once

#include <vector>

#include <allegro5/allegro.h>

#include "input/GamepadMap.h"
#include "input/MenuRepeat.h"

// The keyboard and the mouse as one frame sees them. Held keys and the pointer come from
// polling, once a frame; the queue's key and button events add every press that began and
// ended between two polls, which the poll alone never sees: such a tap shows as down in the
// next frame, for that one frame, so a short Escape, a tapped arrow or a quick click counts
// once however long the frames take. The gamepads come with their events alone, read once a
// frame by the poll.
class FrameInput {
  public:
    // Takes note of a key, mouse button or joystick event from the queue; other events change
    // nothing.
    void record(const ALLEGRO_EVENT& event);
    // Polls the keyboard and the mouse, then marks down what was tapped since the last poll;
    // the gamepads are read for the frame.
    void poll(ALLEGRO_KEYBOARD_STATE& keyboard, ALLEGRO_MOUSE_STATE& mouse);
    // The tapped keys and buttons marked down in freshly polled states, and a swallowed key
    // taken up; the polled states become the ground against which the next events are read.
    void addTaps(ALLEGRO_KEYBOARD_STATE& keyboard, ALLEGRO_MOUSE_STATE& mouse);

    // Whether the window lost the focus (another window took it, or it was minimised) since
    // the last call.
    bool takeFocusLoss() {
        const bool lost = focusLost;
        focusLost = false;
        return lost;
    }

    // The actors' controls: every action that the keys pressed or the pads ask for, and the
    // right stick's aim.
    Controls gameControls(const ALLEGRO_KEYBOARD_STATE& pressed, const KeyMap& keys) const;
    // The menu commands of the keys pressed anew (down now, not before), a held key's repeat
    // at the clock's seconds, and then the pads'.
    std::vector<MenuKeys::Command> menuCommands(const ALLEGRO_KEYBOARD_STATE& before,
                                                const ALLEGRO_KEYBOARD_STATE& now,
                                                const KeyMap& keys, double seconds);

    // The key is taken up in the keyboard state now and in every poll until it is released:
    // a press that did its work (Escape that cancelled a rebinding) does nothing more.
    void swallow(ALLEGRO_KEYBOARD_STATE& keyboard, int key);

    // Whether an event other than a tick has come since the last call, or a key or a mouse
    // button is held (what a held key repeats changes the screen without new events).
    bool takeActivity(const ALLEGRO_KEYBOARD_STATE& keyboard, const ALLEGRO_MOUSE_STATE& mouse);

    GamepadMap& pads() { return gamepads; }
    const GamepadMap& pads() const { return gamepads; }

  private:
    // Each key and button as the last poll saw it, brought up to date by the events since.
    bool keyDown[ALLEGRO_KEY_MAX] = {};
    int buttonsDown = 0;
    // The keys and buttons pressed anew since the last poll.
    bool keyPressed[ALLEGRO_KEY_MAX] = {};
    int buttonsPressed = 0;
    // Where the pointer was at the first new press of a button.
    int pressX = 0;
    int pressY = 0;
    bool focusLost = false;
    bool activity = true;
    // The key swallowed until it is released; 0 for none.
    int swallowed = 0;
    GamepadMap gamepads;
    MenuRepeat repeat;
};
