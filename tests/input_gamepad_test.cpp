// Gamepads: what a pad's sticks and buttons ask of the game. The dead zone, the eight
// directions of a stick, the D-pad beside the stick, a trigger that rests at one end, buttons
// held across frames or tapped between two, several pads at once, a pad pulled out, the menu's
// commands and the pad buttons the player bound.

#include <algorithm>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "input/GamepadMap.h"
#include "input/PadButtons.h"
#include "input/PadState.h"

namespace {

using D = PadState::Direction;

const int analogue = ALLEGRO_JOYFLAG_ANALOGUE;
const int digital = ALLEGRO_JOYFLAG_DIGITAL;

// Two pads' handles: the map only compares them.
int padOne, padTwo;
ALLEGRO_JOYSTICK* const one = reinterpret_cast<ALLEGRO_JOYSTICK*>(&padOne);
ALLEGRO_JOYSTICK* const two = reinterpret_cast<ALLEGRO_JOYSTICK*>(&padTwo);

// A standard pad as the library lists it on Linux: the left stick, a trigger and the right
// stick's x, the right stick's y and the other trigger, and the D-pad.
GamepadMap::Connection standardPad(ALLEGRO_JOYSTICK* id) {
    GamepadMap::Connection pad{id, {analogue, analogue, analogue, digital}, {2, 2, 2, 2}, {}};
    return pad;
}

ALLEGRO_EVENT axisEvent(ALLEGRO_JOYSTICK* id, int stick, int axis, float position) {
    ALLEGRO_EVENT event{};
    event.type = ALLEGRO_EVENT_JOYSTICK_AXIS;
    event.joystick.id = id;
    event.joystick.stick = stick;
    event.joystick.axis = axis;
    event.joystick.pos = position;
    return event;
}

ALLEGRO_EVENT buttonEvent(ALLEGRO_JOYSTICK* id, int button, bool down) {
    ALLEGRO_EVENT event{};
    event.type = down ? ALLEGRO_EVENT_JOYSTICK_BUTTON_DOWN : ALLEGRO_EVENT_JOYSTICK_BUTTON_UP;
    event.joystick.id = id;
    event.joystick.button = button;
    return event;
}

TEST(PadState, AStickPointsInEightDirectionsOutsideTheDeadZone) {
    struct Case {
        const char* name;
        float x, y;
        int walk;
    } cases[] = {
        {"resting", 0, 0, 0},
        {"a worn stick's drift", 0.2f, -0.15f, 0},
        {"just inside the dead zone", 0, PadState::deadZone - 0.01f, 0},
        {"just outside the dead zone", 0, PadState::deadZone + 0.02f, D::Down},
        {"up", 0, -1, D::Up},
        {"left", -0.8f, 0, D::Left},
        {"down", 0, 0.9f, D::Down},
        {"right", 1, 0, D::Right},
        {"up and right", 0.7f, -0.7f, D::Up | D::Right},
        {"down and left", -0.5f, 0.5f, D::Down | D::Left},
        {"a light diagonal", 0.3f, 0.3f, D::Down | D::Right},
        {"mostly right, a little down", 0.9f, 0.3f, D::Right},
        {"mostly up, a little left", -0.3f, -0.9f, D::Up},
        {"between right and down-right", 0.8f, 0.4f, D::Down | D::Right},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PadState pad;
        pad.setAxis(0, 0, c.x);
        pad.setAxis(0, 1, c.y);
        EXPECT_EQ(pad.walkDirection(), c.walk);
        EXPECT_EQ(pad.fireDirection(), 0) << "the left stick only walks";
        // The same push on the right stick fires.
        PadState right;
        right.setAxis(1, 0, c.x);
        right.setAxis(1, 1, c.y);
        EXPECT_EQ(right.fireDirection(), c.walk);
        EXPECT_EQ(right.walkDirection(), 0) << "the right stick only fires";
    }
}

TEST(PadState, TheDPadWalksBesideTheLeftStick) {
    struct Case {
        const char* name;
        float stickX, stickY, padX, padY;
        int walk;
    } cases[] = {
        {"D-pad up", 0, 0, 0, -1, D::Up},
        {"D-pad diagonal", 0, 0, 1, 1, D::Down | D::Right},
        {"stick left, D-pad resting", -1, 0, 0, 0, D::Left},
        {"stick up, D-pad right", 0, -1, 1, 0, D::Up | D::Right},
        {"both resting", 0.1f, 0, 0, 0, 0},
        // A D-pad has no dead zone of its own: a half-way reading is no press.
        {"D-pad half-way", 0, 0, 0.4f, 0, 0},
    };
    const GamepadMap::Connection layout = standardPad(one);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PadState pad(layout.stickFlags, layout.stickAxes, layout.state);
        pad.setAxis(0, 0, c.stickX);
        pad.setAxis(0, 1, c.stickY);
        pad.setAxis(3, 0, c.padX);
        pad.setAxis(3, 1, c.padY);
        EXPECT_EQ(pad.walkDirection(), c.walk);
        EXPECT_EQ(pad.fireDirection(), 0);
    }
}

TEST(PadState, ATriggerRestingAtOneEndNeverFires) {
    // The library puts a trigger on the right stick's place: it rests at -1.
    ALLEGRO_JOYSTICK_STATE resting{};
    resting.stick[1].axis[0] = -1;
    PadState pad({analogue, analogue, digital}, {2, 2, 2}, resting);
    EXPECT_EQ(pad.fireDirection(), 0) << "a resting trigger is no push to the left";
    pad.setAxis(1, 0, 1);
    EXPECT_EQ(pad.fireDirection(), 0) << "nor is a pulled one a push to the right";
    pad.setAxis(1, 1, -1);
    EXPECT_EQ(pad.fireDirection(), D::Up) << "the stick's other axis still fires";
}

// A standard pad under the library's Linux driver, fed the axis events the driver sends: every
// axis reads 0 until its first event, the triggers rest at -1 once touched, the right stick's
// x is the second axis of the second stick and its y the first axis of the third.
TEST(PadState, TheLinuxDriversStandardPadFiresWithItsRightStickAndNotItsTriggers) {
    struct Event {
        int stick, axis;
        float position;
    };
    const float nan = std::nanf("");
    struct Case {
        const char* name;
        std::vector<Event> events;
        int walk, fire;
    } cases[] = {
        {"resting as it came", {}, 0, 0},
        {"right stick right", {{1, 1, 1}}, 0, D::Right},
        {"right stick left", {{1, 1, -1}}, 0, D::Left},
        {"right stick up", {{2, 0, -1}}, 0, D::Up},
        {"right stick down", {{2, 0, 0.9f}}, 0, D::Down},
        {"right stick up and right", {{1, 1, 0.7f}, {2, 0, -0.7f}}, 0, D::Up | D::Right},
        {"left trigger pulled", {{1, 0, 1}}, 0, 0},
        {"left trigger pulled and let go", {{1, 0, 1}, {1, 0, -1}}, 0, 0},
        {"right trigger pulled and let go", {{2, 1, 0.5f}, {2, 1, -1}}, 0, 0},
        {"both triggers resting, right stick up", {{1, 0, -1}, {2, 1, -1}, {2, 0, -1}}, 0, D::Up},
        {"left stick left, D-pad up", {{0, 0, -1}, {3, 1, -1}}, D::Left | D::Up, 0},
        // An axis of no range reads NaN: it rests, and the stick's other axis still counts.
        {"left stick up, its x no number", {{0, 0, nan}, {0, 1, -1}}, D::Up, 0},
        {"right stick right, its y no number", {{2, 0, nan}, {1, 1, 1}}, 0, D::Right},
        {"a trigger of no number", {{1, 0, nan}}, 0, 0},
    };
    const GamepadMap::Connection layout = standardPad(one);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PadState pad(layout.stickFlags, layout.stickAxes, layout.state);
        EXPECT_TRUE(pad.linuxLayout());
        for (const Event& event : c.events) {
            pad.setAxis(event.stick, event.axis, event.position);
        }
        EXPECT_EQ(pad.walkDirection(), c.walk);
        EXPECT_EQ(pad.fireDirection(), c.fire);
    }
}

TEST(PadState, OneAxisThrottlesAreNeitherStickNorDPad) {
    // Left stick, a throttle, the right stick, a digital throttle.
    PadState pad({analogue, analogue, analogue, digital}, {2, 1, 2, 1}, ALLEGRO_JOYSTICK_STATE{});
    pad.setAxis(1, 0, -0.2f);
    pad.setAxis(3, 0, 1);
    pad.setAxis(2, 0, 1);
    EXPECT_EQ(pad.fireDirection(), D::Right) << "the stick after the throttle is the right one";
    EXPECT_EQ(pad.walkDirection(), 0);
}

TEST(PadState, AButtonTappedBetweenTwoFramesIsDownForOneFrame) {
    PadState pad;
    pad.setButton(3, true);
    pad.setButton(3, false);
    EXPECT_TRUE(pad.buttonDown(3)) << "the tap is lost";
    pad.endFrame();
    EXPECT_FALSE(pad.buttonDown(3)) << "counted twice";
    pad.setButton(3, true);
    pad.endFrame();
    EXPECT_TRUE(pad.buttonDown(3)) << "a held button stays down";
    EXPECT_FALSE(pad.buttonDown(-1));
    EXPECT_FALSE(pad.buttonDown(32));
}

// One frame of the map: its events, then the frame's reading.
void runFrame(GamepadMap& map, const std::vector<ALLEGRO_EVENT>& events) {
    for (const ALLEGRO_EVENT& event : events) {
        map.record(event);
    }
    map.nextFrame();
}

std::vector<KeyMap::Action> actionsDown(const GamepadMap& map, const KeyMap& keys) {
    std::vector<KeyMap::Action> down;
    for (int action = 0; action < KeyMap::ActionCount; action++) {
        if (map.actionDown(KeyMap::Action(action), keys)) {
            down.push_back(KeyMap::Action(action));
        }
    }
    return down;
}

// Two standard pads run through the frames of events; then the actions they ask for, with the
// default keys, are exactly these, and the controls they make aim as the right stick points
// (aimX, aimY, y downwards as the stick's; none when both are 0).
void expectActionsAfter(const std::vector<std::vector<ALLEGRO_EVENT>>& frames,
                        std::vector<KeyMap::Action> expected, float aimX = 0, float aimY = 0) {
    GamepadMap map;
    map.connect({standardPad(one), standardPad(two)});
    for (const auto& frame : frames) {
        runFrame(map, frame);
    }
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(actionsDown(map, KeyMap()), expected);
    Controls controls;
    map.addControls(controls, KeyMap());
    const bool aims = aimX != 0 || aimY != 0;
    EXPECT_EQ(controls.has(Controls::FireAim), aims);
    if (aims) {
        EXPECT_EQ(controls.aim, Controls::aimNearest(aimX, -aimY));
    }
}

TEST(GamepadMap, FramesOfEventsGiveTheGamesActions) {
    using A = KeyMap::Action;
    struct Case {
        const char* name;
        std::vector<std::vector<ALLEGRO_EVENT>> frames;
        std::vector<A> down; // after the last frame
        float aimX = 0, aimY = 0;
    } cases[] = {
        {"nothing", {{}}, {}},
        {"left stick up and right",
         {{axisEvent(one, 0, 0, 0.8f), axisEvent(one, 0, 1, -0.8f)}},
         {KeyMap::WalkUp, KeyMap::WalkRight}},
        {"D-pad down", {{axisEvent(one, 3, 1, 1)}}, {KeyMap::WalkDown}},
        {"right stick left", {{axisEvent(one, 1, 1, -1)}}, {}, -1, 0},
        {"face buttons fire the way they lie",
         {{buttonEvent(one, 0, true), buttonEvent(one, 1, true), buttonEvent(one, 2, true),
           buttonEvent(one, 3, true)}},
         {KeyMap::FireUp, KeyMap::FireLeft, KeyMap::FireDown, KeyMap::FireRight}},
        {"shoulders sprint and sneak, Start pauses",
         {{buttonEvent(one, 5, true), buttonEvent(one, 4, true), buttonEvent(one, 7, true)}},
         {KeyMap::Sprint, KeyMap::Sneak, KeyMap::Pause}},
        {"a button held across frames", {{buttonEvent(one, 5, true)}, {}, {}}, {KeyMap::Sprint}},
        {"a button released", {{buttonEvent(one, 5, true)}, {buttonEvent(one, 5, false)}}, {}},
        {"a tap between frames counts in the next",
         {{}, {buttonEvent(one, 0, true), buttonEvent(one, 0, false)}},
         {KeyMap::FireDown}},
        {"and only there", {{buttonEvent(one, 0, true), buttonEvent(one, 0, false)}, {}}, {}},
        {"a stick back in the dead zone",
         {{axisEvent(one, 0, 0, 1)}, {axisEvent(one, 0, 0, 0.1f)}},
         {}},
        {"two pads together",
         {{axisEvent(one, 0, 1, -1), buttonEvent(two, 1, true)}},
         {KeyMap::WalkUp, KeyMap::FireRight}},
        {"the second pad alone",
         {{axisEvent(two, 0, 0, -1), buttonEvent(two, 4, true)}},
         {KeyMap::WalkLeft, KeyMap::Sneak}},
        {"one pad's resting stick does not cancel another's push",
         {{axisEvent(one, 0, 0, 1), axisEvent(two, 0, 0, 0)}},
         {KeyMap::WalkRight}},
        {"a button that is no button",
         {{buttonEvent(one, 40, true), axisEvent(one, 20, 0, 1)}},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectActionsAfter(c.frames, c.down, c.aimX, c.aimY);
    }
}

// A pad under the library's Windows XInput driver: two thumbsticks, the two triggers as
// sticks of one axis resting at 0, and fourteen buttons in that driver's order.
GamepadMap::Connection xinputPad(ALLEGRO_JOYSTICK* id) {
    GamepadMap::Connection pad{id, {analogue, analogue, analogue, analogue}, {2, 2, 1, 1}, {}};
    pad.layout = PadButtons::layoutOf("XInput Joystick 0");
    return pad;
}

// The XInput driver's numbers (RB 4, LB 5, right and left stick 6 and 7, Back 8, Start 9, the
// D-pad as buttons 10 to 13) ask for the same actions, with the same defaults, as the buttons
// in the same places on Linux.
TEST(GamepadMap, TheWindowsXInputDriversButtonsActAsTheSameButtonsOnLinux) {
    EXPECT_EQ(PadButtons::layoutOf("XInput Joystick 3"), PadButtons::XInput);
    EXPECT_EQ(PadButtons::layoutOf("Microsoft X-Box 360 pad"), PadButtons::Standard);
    using A = KeyMap::Action;
    struct Case {
        const char* name;
        std::vector<ALLEGRO_EVENT> frame;
        std::vector<A> down;
    } cases[] = {
        {"A fires down, B right, X left, Y up",
         {buttonEvent(one, 0, true), buttonEvent(one, 1, true), buttonEvent(one, 2, true),
          buttonEvent(one, 3, true)},
         {KeyMap::FireDown, KeyMap::FireRight, KeyMap::FireLeft, KeyMap::FireUp}},
        {"the right shoulder (4) sprints", {buttonEvent(one, 4, true)}, {KeyMap::Sprint}},
        {"the left shoulder (5) sneaks", {buttonEvent(one, 5, true)}, {KeyMap::Sneak}},
        {"Start (9) pauses", {buttonEvent(one, 9, true)}, {KeyMap::Pause}},
        {"Back (8) and the sticks' buttons (6, 7) do nothing by default",
         {buttonEvent(one, 8, true), buttonEvent(one, 6, true), buttonEvent(one, 7, true)},
         {}},
        {"D-pad right (10) walks right", {buttonEvent(one, 10, true)}, {KeyMap::WalkRight}},
        {"D-pad left (11) walks left", {buttonEvent(one, 11, true)}, {KeyMap::WalkLeft}},
        {"D-pad down (12) walks down", {buttonEvent(one, 12, true)}, {KeyMap::WalkDown}},
        {"D-pad up (13) and left together walk diagonally",
         {buttonEvent(one, 13, true), buttonEvent(one, 11, true)},
         {KeyMap::WalkUp, KeyMap::WalkLeft}},
        {"a D-pad button let go walks no more",
         {buttonEvent(one, 10, true), buttonEvent(one, 10, false)},
         {}},
        {"the right thumbstick aims (below), the triggers do nothing",
         {axisEvent(one, 1, 0, 1), axisEvent(one, 2, 0, 1), axisEvent(one, 3, 0, 1)},
         {}},
        {"the left thumbstick walks", {axisEvent(one, 0, 1, -1)}, {KeyMap::WalkUp}},
        {"a button beyond the driver's fourteen", {buttonEvent(one, 14, true)}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GamepadMap map;
        map.connect({xinputPad(one)});
        runFrame(map, c.frame);
        std::vector<A> expected = c.down;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(actionsDown(map, KeyMap()), expected);
    }
    // The right thumbstick fires toward where it points, the triggers not at all.
    GamepadMap aimed;
    aimed.connect({xinputPad(one)});
    runFrame(aimed, {axisEvent(one, 1, 0, 1), axisEvent(one, 2, 0, 1), axisEvent(one, 3, 0, 1)});
    Controls controls;
    aimed.addControls(controls, KeyMap());
    EXPECT_EQ(controls, (Controls{Controls::FireAim, 0})) << "aimed right, and nothing else";
    // In the menus Start and A are the same buttons as on Linux, so a binding made on one
    // system holds on the other.
    GamepadMap map;
    map.connect({xinputPad(one)});
    runFrame(map, {buttonEvent(one, 9, true)});
    EXPECT_EQ(map.firstPressed(), KeyMap::defaultButton(KeyMap::Pause));
    EXPECT_TRUE(map.pressedNow(7));
}

// An idle second pad whose sticks drift off the middle never adds to the pad in use; a real
// push on it takes the sticks over.
TEST(GamepadMap, AnIdlePadsDriftNeverOverridesThePadInUse) {
    using A = KeyMap::Action;
    struct Case {
        const char* name;
        std::vector<std::vector<ALLEGRO_EVENT>> frames;
        std::vector<A> down; // after the last frame
        float aimX = 0, aimY = 0;
    } cases[] = {
        {"the second pad drifts right while the first walks up",
         {{axisEvent(one, 0, 1, -1), axisEvent(two, 0, 0, 0.45f)}},
         {KeyMap::WalkUp}},
        {"the second pad's right stick drifts while the first aims left",
         {{axisEvent(one, 1, 1, -1), axisEvent(two, 2, 0, 0.5f)}},
         {},
         -1,
         0},
        {"drift alone", {{axisEvent(two, 0, 0, 0.45f), axisEvent(two, 1, 1, 0.4f)}}, {}},
        {"the second pad pushed for real takes over",
         {{axisEvent(one, 0, 1, 0.2f), axisEvent(two, 0, 0, -1)}},
         {KeyMap::WalkLeft}},
        {"and the first pad's drift then counts for nothing",
         {{axisEvent(two, 0, 0, -1)}, {axisEvent(one, 0, 1, 0.45f), axisEvent(two, 0, 0, -0.5f)}},
         {KeyMap::WalkLeft}},
        {"the D-pads and buttons of both still count",
         {{axisEvent(one, 0, 1, -1), axisEvent(two, 3, 0, 1), buttonEvent(two, 5, true)}},
         {KeyMap::WalkUp, KeyMap::WalkRight, KeyMap::Sprint}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectActionsAfter(c.frames, c.down, c.aimX, c.aimY);
    }
}

TEST(GamepadMap, TheActionsMakeTheControlsTheActorsRead) {
    KeyMap keys;
    ASSERT_TRUE(keys.bind(KeyMap::Sprint, ALLEGRO_KEY_Q)); // the keyboard's choice changes nothing
    GamepadMap map;
    runFrame(map, {axisEvent(one, 0, 1, -1), buttonEvent(one, 5, true)});
    Controls controls;
    map.addControls(controls, keys);
    EXPECT_EQ(controls, (Controls{Controls::WalkUp | Controls::Sprint, 0}));
    // Added to what the keys asked for, never taking it away.
    Controls withKeys{Controls::FireLeft, 0};
    map.addControls(withKeys, keys);
    EXPECT_EQ(withKeys.actions, Controls::WalkUp | Controls::Sprint | Controls::FireLeft);
}

TEST(GamepadMap, TheButtonsFollowTheKeyMap) {
    KeyMap keys;
    // A sprints now; the sprint's old button, the right shoulder, fires down.
    ASSERT_TRUE(keys.bindButton(KeyMap::Sprint, 0));
    EXPECT_EQ(keys.button(KeyMap::FireDown), 5);
    GamepadMap map;
    runFrame(map, {buttonEvent(one, 0, true)});
    EXPECT_EQ(actionsDown(map, keys), std::vector<KeyMap::Action>{KeyMap::Sprint});
    runFrame(map, {buttonEvent(one, 0, false), buttonEvent(one, 5, true)});
    EXPECT_EQ(actionsDown(map, keys), std::vector<KeyMap::Action>{KeyMap::FireDown});
}

TEST(GamepadMap, APadPulledOutIsDroppedAndSaidOnce) {
    GamepadMap map;
    EXPECT_FALSE(map.connect({standardPad(one), standardPad(two)}));
    EXPECT_FALSE(map.takePadLoss()) << "plugging in loses nothing";
    // Pad two walks; then it is pulled out while its stick is pushed.
    runFrame(map, {axisEvent(two, 0, 0, 1)});
    ASSERT_TRUE(map.actionDown(KeyMap::WalkRight, KeyMap()));
    EXPECT_TRUE(map.connect({standardPad(one)}));
    runFrame(map, {});
    EXPECT_EQ(map.padCount(), 1);
    EXPECT_FALSE(map.actionDown(KeyMap::WalkRight, KeyMap())) << "a pulled pad walks on";
    EXPECT_TRUE(map.takePadLoss());
    EXPECT_FALSE(map.takePadLoss()) << "said twice";
    // Pad one kept its state through the change.
    runFrame(map, {buttonEvent(one, 2, true)});
    EXPECT_FALSE(map.connect({standardPad(one)}));
    runFrame(map, {});
    EXPECT_TRUE(map.actionDown(KeyMap::FireLeft, KeyMap()));
    EXPECT_FALSE(map.takePadLoss());
    // A late event of the pulled pad does not bring it back; plugged in again, it comes.
    runFrame(map, {axisEvent(two, 0, 1, -1)});
    EXPECT_EQ(map.padCount(), 1);
    EXPECT_FALSE(map.actionDown(KeyMap::WalkUp, KeyMap()));
    EXPECT_FALSE(map.connect({standardPad(one), standardPad(two)}));
    runFrame(map, {axisEvent(two, 0, 1, -1)});
    EXPECT_TRUE(map.actionDown(KeyMap::WalkUp, KeyMap()));
}

TEST(GamepadMap, APadPluggedInComesAsItLies) {
    GamepadMap map;
    GamepadMap::Connection pad = standardPad(one);
    pad.state.stick[0].axis[1] = -0.2f; // a worn stick, resting a little off
    pad.state.stick[3].axis[0] = 1;     // the D-pad already pressed right
    pad.state.button[7] = 1;            // Start already held
    map.connect({pad});
    runFrame(map, {});
    EXPECT_EQ(actionsDown(map, KeyMap()),
              (std::vector<KeyMap::Action>{KeyMap::WalkRight, KeyMap::Pause}));
    runFrame(map, {axisEvent(one, 0, 1, -1)});
    EXPECT_TRUE(map.actionDown(KeyMap::WalkUp, KeyMap())) << "the worn stick walks when pushed";
}

TEST(GamepadMap, MenuCommandsComeOncePerPush) {
    using C = MenuKeys::Command;
    struct Case {
        const char* name;
        std::vector<ALLEGRO_EVENT> events;
        std::vector<C> commands;
    } frames[] = {
        {"stick down", {axisEvent(one, 0, 1, 1)}, {MenuKeys::Next}},
        {"held", {axisEvent(one, 0, 1, 0.95f)}, {}},
        {"back to the middle", {axisEvent(one, 0, 1, 0)}, {}},
        {"D-pad up", {axisEvent(one, 3, 1, -1)}, {MenuKeys::Previous}},
        {"D-pad up held, stick right", {axisEvent(one, 0, 0, 1)}, {MenuKeys::More}},
        {"released", {axisEvent(one, 3, 1, 0), axisEvent(one, 0, 0, 0)}, {}},
        {"another pad's stick left", {axisEvent(two, 0, 0, -1)}, {MenuKeys::Less}},
        {"A", {buttonEvent(one, GamepadMap::activateButton, true)}, {MenuKeys::Activate}},
        {"A held", {}, {}},
        {"A tapped again between frames",
         {buttonEvent(one, GamepadMap::activateButton, false),
          buttonEvent(one, GamepadMap::activateButton, true),
          buttonEvent(one, GamepadMap::activateButton, false)},
         {}},
        {"A tapped after a frame up", {}, {}},
        {"A tapped",
         {buttonEvent(one, GamepadMap::activateButton, true),
          buttonEvent(one, GamepadMap::activateButton, false)},
         {MenuKeys::Activate}},
        {"B is no menu command", {buttonEvent(one, GamepadMap::backButton, true)}, {}},
    };
    GamepadMap map;
    map.connect({standardPad(one), standardPad(two)});
    for (const Case& frame : frames) {
        SCOPED_TRACE(frame.name);
        runFrame(map, frame.events);
        EXPECT_EQ(map.menuCommands(), frame.commands);
    }
}

TEST(GamepadMap, ButtonsPressedAnewAreSeenOnce) {
    GamepadMap map;
    runFrame(map, {buttonEvent(one, 6, true), buttonEvent(two, 2, true)});
    EXPECT_EQ(map.firstPressed(), 2);
    EXPECT_TRUE(map.pressedNow(6));
    runFrame(map, {});
    EXPECT_EQ(map.firstPressed(), KeyMap::noButton) << "held buttons are no new press";
    EXPECT_FALSE(map.pressedNow(6));
    // The same button on a second pad while the first holds it is no new press either.
    runFrame(map, {buttonEvent(two, 6, true)});
    EXPECT_FALSE(map.pressedNow(6));
}

TEST(GamepadMap, WithoutJoystickSupportNoPadIsListed) {
    // The unit tests' library never installs the joysticks.
    ensureAllegro();
    if (al_is_joystick_installed()) {
        GTEST_SKIP() << "joysticks installed";
    }
    EXPECT_TRUE(GamepadMap::libraryPads().empty());
    GamepadMap map;
    ALLEGRO_EVENT configuration{};
    configuration.type = ALLEGRO_EVENT_JOYSTICK_CONFIGURATION;
    map.record(configuration);
    runFrame(map, {});
    EXPECT_FALSE(map.takePadLoss());
}

} // namespace

namespace {

// The right stick of a standard pad held at (x, y), y downwards, for one frame; the controls.
Controls aimedBy(float x, float y) {
    GamepadMap map;
    map.connect({standardPad(one)});
    runFrame(map, {axisEvent(one, 1, 1, x), axisEvent(one, 2, 0, y)});
    Controls controls;
    map.addControls(controls, KeyMap());
    return controls;
}

} // namespace

// The right stick fires toward where it points, at any angle, beyond its dead zone alone.
TEST(GamepadMap, TheRightStickAimsAtAnyAngle) {
    const double pi = std::acos(-1.0);
    for (double degrees : {0.0, 30.0, 45.0, 100.0, 181.0, 270.0, 333.3}) {
        const double radians = degrees * pi / 180;
        const Controls controls = aimedBy((float)std::cos(radians), -(float)std::sin(radians));
        ASSERT_TRUE(controls.has(Controls::FireAim)) << degrees;
        EXPECT_FALSE(controls.firesArrows()) << "the stick fires no arrow's way";
        double x, y;
        controls.aimVector(x, y);
        double found = std::atan2(y, x) * 180 / pi;
        found += found < -0.5 ? 360 : 0;
        EXPECT_NEAR(found, degrees, 0.06) << "a stick at " << degrees << " degrees";
    }
    // Half pushed, at 30 degrees: the same direction.
    EXPECT_EQ(aimedBy(0.5f * 0.8660254f, -0.25f).aim, aimedBy(0.8660254f, -0.5f).aim);
    EXPECT_FALSE(aimedBy(0.2f, -0.1f).has(Controls::FireAim)) << "inside the dead zone";
    EXPECT_EQ(aimedBy(0, 0), Controls{});
}
