/*
 * Folds the state of all known pads into one set of directions, buttons and aim per frame. Events
 * update each pad's own state through record, and nextFrame then combines these states and keeps
 * the previous frame's result beside the new one. The queries read only the combined values, so
 * their answers stay the same until the next call of nextFrame, which must run once a frame for a
 * new press to be noticed once.
 */
#include "input/GamepadMap.h"

#include <algorithm>

namespace {

// Indexed by a walk action's distance from KeyMap::WalkUp, and by menuCommands in step with its
// own table, so the order here must match both.
const PadState::Direction directions[] = {PadState::Up, PadState::Left, PadState::Down,
                                          PadState::Right};

} // namespace

std::vector<GamepadMap::Connection> GamepadMap::libraryPads() {
    std::vector<Connection> found;
    if (!al_is_joystick_installed()) {
        return found;
    }
    for (int index = 0; index < al_get_num_joysticks(); index++) {
        ALLEGRO_JOYSTICK* joystick = al_get_joystick(index);
        if (!joystick || !al_get_joystick_active(joystick)) {
            continue;
        }
        Connection pad{joystick, {}, {}, {}};
        for (int stick = 0; stick < al_get_joystick_num_sticks(joystick); stick++) {
            pad.stickFlags.push_back(al_get_joystick_stick_flags(joystick, stick));
            pad.stickAxes.push_back(al_get_joystick_num_axes(joystick, stick));
        }
        al_get_joystick_state(joystick, &pad.state);
        const char* name = al_get_joystick_name(joystick);
        // The name may be null, from which a string cannot be made.
        pad.layout = PadButtons::layoutOf(name ? name : "");
        found.push_back(pad);
    }
    return found;
}

// Finds the pad or adds it with a default state. The reference points into the vector, so it holds
// only until pads next grows or is replaced.
PadState& GamepadMap::padFor(ALLEGRO_JOYSTICK* id) {
    for (auto& pad : pads) {
        if (pad.first == id) {
            return pad.second;
        }
    }
    pads.emplace_back(id, PadState());
    return pads.back().second;
}

void GamepadMap::record(const ALLEGRO_EVENT& event) {
    // Without this, a late event would make padFor bring a dropped pad back. Configuration events
    // pass whatever their id, as the new listing they lead to is the way a dropped pad returns.
    if (std::find(gone.begin(), gone.end(), event.joystick.id) != gone.end() &&
        event.type != ALLEGRO_EVENT_JOYSTICK_CONFIGURATION) {
        return;
    }
    switch (event.type) {
    case ALLEGRO_EVENT_JOYSTICK_AXIS:
        padFor(event.joystick.id)
            .setAxis(event.joystick.stick, event.joystick.axis, event.joystick.pos);
        break;
    case ALLEGRO_EVENT_JOYSTICK_BUTTON_DOWN:
    case ALLEGRO_EVENT_JOYSTICK_BUTTON_UP:
        padFor(event.joystick.id)
            .setButton(event.joystick.button, event.type == ALLEGRO_EVENT_JOYSTICK_BUTTON_DOWN);
        break;
    case ALLEGRO_EVENT_JOYSTICK_CONFIGURATION:
        // Only noted here; nextFrame does the listing, so several such events in one frame cost
        // one listing.
        configurationChanged = true;
        break;
    default:
        break;
    }
}

// Builds the new list in the order given, so the first pad listed becomes the front one that
// stickPad falls back on. With pads 1 and 2 known and 2 and 3 listed, 2 keeps its state, 3 is
// added, 1 moves to gone and the result is true.
bool GamepadMap::connect(const std::vector<Connection>& listed) {
    std::vector<std::pair<ALLEGRO_JOYSTICK*, PadState>> kept;
    for (const Connection& pad : listed) {
        bool known = false;
        for (auto& old : pads) {
            if (old.first == pad.id) {
                kept.push_back(old);
                known = true;
                break;
            }
        }
        if (!known) {
            kept.emplace_back(pad.id,
                              PadState(pad.stickFlags, pad.stickAxes, pad.state, pad.layout));
        }
    }
    bool lost = false;
    for (const auto& old : pads) {
        bool stays = false;
        for (const auto& now : kept) {
            stays = stays || now.first == old.first;
        }
        if (!stays) {
            lost = true;
            gone.push_back(old.first);
        }
    }
    // A pad listed again has its events heard once more.
    for (const auto& now : kept) {
        gone.erase(std::remove(gone.begin(), gone.end(), now.first), gone.end());
    }
    pads = kept;
    // Kept until takePadLoss reads it, so a later call that drops nothing does not hide an earlier
    // loss.
    padLost = padLost || lost;
    return lost;
}

void GamepadMap::nextFrame() {
    if (configurationChanged && al_is_joystick_installed()) {
        // Allegro brings its list of joysticks up to date only in this call, so it must come
        // before libraryPads.
        al_reconfigure_joysticks();
        connect(libraryPads());
    }
    configurationChanged = false;
    // Saved before the clearing below, since new presses are found by comparing the two frames.
    walkBefore = walk;
    buttonsBefore = buttons;
    walk = 0;
    stickAims = false;
    buttons = 0;
    // Chosen after connect, which replaces the vector this pointer leads into; the loop below does
    // not change the vector.
    const PadState* sticks = stickPad();
    for (auto& pad : pads) {
        // The D-pads and the buttons of every pad count; the sticks only of the pad in use.
        walk |= pad.second.dPadDirection();
        if (&pad.second == sticks) {
            walk |= pad.second.leftStickDirection();
            stickAims = pad.second.aimDirection(aimX, aimY);
        }
        for (int button = 0; button < KeyMap::buttonCount; button++) {
            if (pad.second.buttonDown(button)) {
                buttons |= 1u << button;
            }
        }
        // Comes after all of this pad's readings for the frame have been taken.
        pad.second.endFrame();
    }
}

// The pad in use keeps the sticks while it is still listed, even at rest. Pushed to 0.8, it holds
// them against another at 0.9; at 0.3 it loses them to the first pad listed that reaches
// takeOverPush.
const PadState* GamepadMap::stickPad() {
    const PadState* inUse = nullptr;
    for (const auto& pad : pads) {
        if (pad.first == stickPadId) {
            inUse = &pad.second;
        }
    }
    // Another pad takes the sticks over with a push no resting stick drifts to, unless the
    // pad in use is pushed that far too.
    if (!inUse || inUse->strongestPush() < takeOverPush) {
        for (const auto& pad : pads) {
            if (pad.second.strongestPush() >= takeOverPush) {
                stickPadId = pad.first;
                return &pad.second;
            }
        }
    }
    // The remembered pad is gone or none was chosen yet, and no stick is pushed far, so the first
    // pad is taken.
    if (!inUse && !pads.empty()) {
        stickPadId = pads.front().first;
        inUse = &pads.front().second;
    }
    return inUse;
}

bool GamepadMap::actionDown(KeyMap::Action action, const KeyMap& keys) const {
    // Relies on the walk actions being the lowest, from WalkUp to WalkRight; they come from the
    // directions and not from a bound button.
    if (action <= KeyMap::WalkRight) {
        return walk & directions[action - KeyMap::WalkUp];
    }
    const int button = keys.button(action);
    // An unbound action is ruled out before its number is used as a shift.
    return button != KeyMap::noButton && (buttons & (1u << button));
}

void GamepadMap::addControls(Controls& controls, const KeyMap& keys) const {
    for (int action = 0; action < KeyMap::ActionCount; action++) {
        if (actionDown(KeyMap::Action(action), keys)) {
            controls.actions =
                (uint16_t)(controls.actions | KeyMap::controlOf(KeyMap::Action(action)));
        }
    }
    if (stickAims) {
        // The stick's y grows downwards, the world's upwards.
        controls.fireToward(aimX, -aimY);
    }
}

std::vector<MenuKeys::Command> GamepadMap::menuCommands() const {
    const MenuKeys::Command commands[] = {MenuKeys::Previous, MenuKeys::Less, MenuKeys::Next,
                                          MenuKeys::More};
    std::vector<MenuKeys::Command> given;
    // Directions that came in this frame: with Up held from before and Right added, only Right
    // remains, so a held direction gives its command once.
    const int newWalk = walk & ~walkBefore;
    for (int which = 0; which < 4; which++) {
        if (newWalk & directions[which]) {
            given.push_back(commands[which]);
        }
    }
    if (pressedNow(activateButton)) {
        given.push_back(MenuKeys::Activate);
    }
    return given;
}

// The range is tested before the shifts, so KeyMap::noButton or another number out of range must
// not get past it. As the pads are combined, a button held on one pad hides a press of the same
// button on another.
bool GamepadMap::pressedNow(int button) const {
    return button >= 0 && button < KeyMap::buttonCount && (buttons & (1u << button)) &&
           !(buttonsBefore & (1u << button));
}

int GamepadMap::firstPressed() const {
    for (int button = 0; button < KeyMap::buttonCount; button++) {
        if (pressedNow(button)) {
            return button;
        }
    }
    return KeyMap::noButton;
}

bool GamepadMap::takePadLoss() {
    const bool lost = padLost;
    padLost = false;
    return lost;
}
