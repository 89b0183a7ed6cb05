#pragma once

#include <vector>

#include <allegro5/allegro.h>

#include "input/PadButtons.h"

// One gamepad as the game reads it: its sticks' axes and its buttons as the joystick events
// left them, and which directions they point. A digital stick (ALLEGRO_JOYFLAG_DIGITAL) is the
// D-pad. A standard pad under the library's Linux driver lists three analogue sticks of two
// axes, pairing its axes in order: (left x, left y), (left trigger, right x), (right y, right
// trigger); that layout is recognised, its right stick read from its two halves and its
// triggers kept apart. Otherwise the first analogue stick is the left stick, the second the
// right one, and an axis that already lay far off its middle when the pad came (a trigger,
// which rests at one end) is never read as a direction. A stick resting inside the dead zone
// points nowhere; an axis that reads no number (NaN) reads as resting.
class PadState {
  public:
    // Direction bits, as walkDirection and fireDirection give them.
    enum Direction { Up = 1, Left = 2, Down = 4, Right = 8 };
    // How far from the middle (out of 1) a stick must be pushed to point anywhere.
    static constexpr float deadZone = 0.3f;

    // A pad of no sticks and no buttons; sticks and buttons come with their events.
    PadState() = default;
    // A pad whose sticks have these flags (ALLEGRO_JOYFLAG_*) and numbers of axes, as it lay
    // when it came. A stick of one axis (a throttle) is neither stick nor D-pad.
    // Its buttons are numbered as the layout's driver numbers them (PadButtons).
    PadState(const std::vector<int>& stickFlags, const std::vector<int>& stickAxes,
             const ALLEGRO_JOYSTICK_STATE& resting,
             PadButtons::Layout layout = PadButtons::Standard);

    // An axis or a button (in the driver's numbers) as its event says; values out of range
    // are ignored.
    void setAxis(int stick, int axis, float position);
    void setButton(int button, bool down);
    // The frame was read: a press that came and went since the last frame is over now.
    void endFrame();

    // The button (in the game's numbers) is down, or was pressed since the last frame.
    bool buttonDown(int button) const;
    // Up/Left/Down/Right bits of the left stick and the D-pad together.
    int walkDirection() const;
    // The right stick's bits.
    int fireDirection() const;
    // Where the right stick points, when pushed beyond the dead zone: x to the right, y
    // downwards, as the stick reports them. False, leaving x and y, when it rests.
    bool aimDirection(float& x, float& y) const;
    // The left stick's bits alone, and the D-pad's.
    int leftStickDirection() const;
    int dPadDirection() const;
    // How far the left or the right stick is pushed, the farther of the two (0 to about 1).
    float strongestPush() const;
    // Whether the pad has the Linux driver's layout of a standard pad.
    bool linuxLayout() const { return pairedRight; }

  private:
    static const int maxSticks = _AL_MAX_JOYSTICK_STICKS;
    static const int maxAxes = _AL_MAX_JOYSTICK_AXES;
    static const int maxButtons = _AL_MAX_JOYSTICK_BUTTONS;

    // Where a stick's x and y are: a stick and an axis each.
    struct Axes {
        int xStick, xAxis, yStick, yAxis;
    };

    // The bits a stick at (x, y) points in: in eight sectors of 45 degrees, so a push between
    // two directions gives the diagonal.
    static int pointing(float x, float y, bool isDigital);
    float axisValue(int stick, int axis) const;
    int stickDirection(const Axes& stick) const;
    float push(const Axes& stick) const;
    // The analogue stick of that rank (0 left, 1 right); -1 when the pad has none.
    int analogueStick(int rank) const;

    float axes[maxSticks][maxAxes] = {};
    bool ignoredAxis[maxSticks][maxAxes] = {};
    bool digital[maxSticks] = {};
    bool singleAxis[maxSticks] = {};
    bool down[maxButtons] = {};
    // The D-pad's directions held, for a driver that sends them as buttons.
    int dPadButtons = 0;
    PadButtons::Layout layout = PadButtons::Standard;
    bool tapped[maxButtons] = {};
    // The sticks' axes, found when the pad came; a pad of unknown sticks has the first two.
    Axes left = {0, 0, 0, 1};
    Axes right = {1, 0, 1, 1};
    bool pairedRight = false;
    // The sticks the pad has; a pad of unknown sticks may have any.
    int sticks = maxSticks;
};
