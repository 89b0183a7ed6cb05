#pragma once

#include <utility>
#include <vector>

#include <allegro5/allegro.h>

#include "input/KeyMap.h"
#include "input/MenuKeys.h"
#include "input/PadButtons.h"
#include "input/PadState.h"

// Every gamepad the game knows, and what they ask of the game in a frame. Any of them drives
// the player: their sticks, D-pads and buttons count together. The joystick events keep each
// pad's state; a configuration event (a pad plugged in or pulled out) has the pads listed
// again at the next frame, and a pad no longer listed is dropped and noted as lost.
// In a game: the left stick or the D-pad walks, the right stick fires toward where it points,
// at any angle, and the buttons act as the key map binds them. The sticks are read from one pad,
// the one in use: the first listed until another's stick is pushed beyond takeOverPush, so that an
// idle pad's drifting stick never adds to the player's. In the menus: the stick or the D-pad moves
// the highlight (Up, Down) and steps a setting (Left, Right), A chooses, B goes back.
class GamepadMap {
  public:
    static constexpr int activateButton = 0;
    static constexpr int backButton = 1;
    // Beyond any drift of a resting stick, well beyond the dead zone.
    static constexpr float takeOverPush = 0.7f;

    // A pad as the library lists it: its handle, its sticks' flags and numbers of axes, how it
    // lies now, and its driver's numbering of its buttons.
    struct Connection {
        ALLEGRO_JOYSTICK* id;
        std::vector<int> stickFlags;
        std::vector<int> stickAxes;
        ALLEGRO_JOYSTICK_STATE state;
        // How its driver numbers its buttons, known by the name the library gives it.
        PadButtons::Layout layout = PadButtons::Standard;
    };

    // The pads the library lists now; none when it has no joystick support.
    static std::vector<Connection> libraryPads();

    // Takes note of a joystick event; other events change nothing. An event from a pad the
    // game does not know yet brings it in, its first stick the left and its second the right;
    // one from a pad dropped since (a late event of a pulled pad) is ignored.
    void record(const ALLEGRO_EVENT& event);
    // The pads are these: those already known keep their state, new ones come as they lie,
    // the others are dropped. True when one was dropped.
    bool connect(const std::vector<Connection>& pads);
    // Reads the pads for a new frame; after a configuration event first has the library look
    // for pads again and lists them.
    void nextFrame();

    // Adds to the actors' controls every action the pads ask for in this frame, and the right
    // stick's aim.
    void addControls(Controls& controls, const KeyMap& keys) const;
    // Whether the pads ask for the action in this frame (the right stick aims rather than
    // fires along an arrow).
    bool actionDown(KeyMap::Action action, const KeyMap& keys) const;
    // The menu commands of the directions and the A button that came in this frame.
    std::vector<MenuKeys::Command> menuCommands() const;
    // The button is down in this frame and was not in the previous one, on some pad.
    bool pressedNow(int button) const;
    // The lowest button pressed anew in this frame; KeyMap::noButton for none.
    int firstPressed() const;
    // Whether a pad was dropped since the last call.
    bool takePadLoss();
    int padCount() const { return (int)pads.size(); }

  private:
    PadState& padFor(ALLEGRO_JOYSTICK* id);
    // The pad whose sticks count in this frame; null without pads.
    const PadState* stickPad();

    std::vector<std::pair<ALLEGRO_JOYSTICK*, PadState>> pads;
    // The pads dropped and not listed again since.
    std::vector<ALLEGRO_JOYSTICK*> gone;
    bool configurationChanged = false;
    bool padLost = false;
    ALLEGRO_JOYSTICK* stickPadId = nullptr;
    // This frame's and the previous frame's directions and buttons, all pads together.
    int walk = 0;
    // The right stick of the pad in use, pushed beyond its dead zone this frame, and where.
    bool stickAims = false;
    float aimX = 0;
    float aimY = 0;
    unsigned buttons = 0;
    int walkBefore = 0;
    unsigned buttonsBefore = 0;
};
