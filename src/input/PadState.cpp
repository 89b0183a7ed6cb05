/*
 * Holds a pad's latest axis positions and buttons, and works out directions from them on request.
 * The constructor decides once, from the sticks' flags and the resting position, which axes form
 * the left and the right stick. After that setAxis and setButton store what the events say, and
 * the direction methods read it through axisValue and pointing. Buttons should be read before
 * endFrame, which forgets the short presses of the frame.
 */
#include "input/PadState.h"

#include <cmath>

// dPadDirection merges PadButtons bits with PadState bits in one number, so both enums must agree.
static_assert((int)PadState::Up == (int)PadButtons::Up &&
                  (int)PadState::Left == (int)PadButtons::Left &&
                  (int)PadState::Down == (int)PadButtons::Down &&
                  (int)PadState::Right == (int)PadButtons::Right,
              "a D-pad sent as buttons points as a D-pad stick does");

namespace {

// A component counts when it is at least sin(22.5 degrees) of the push: eight equal sectors.
const float sectorShare = 0.3827f;
// A D-pad's axes are -1, 0 or 1.
const float digitalPress = 0.5f;
// An axis resting beyond this when the pad came is a trigger's, not a stick's.
const float restingOff = 0.5f;

// A position as the game reads it: no number is the middle, and nothing lies beyond the ends.
float readable(float position) {
    // Tested first because NaN fails both comparisons below and would be returned unchanged.
    if (std::isnan(position)) {
        return 0;
    }
    return position < -1 ? -1 : position > 1 ? 1 : position;
}

} // namespace

PadState::PadState(const std::vector<int>& stickFlags, const std::vector<int>& stickAxes,
                   const ALLEGRO_JOYSTICK_STATE& resting, PadButtons::Layout layout)
    : layout(layout),
      sticks(stickFlags.size() < (std::size_t)maxSticks ? (int)stickFlags.size() : maxSticks) {
    for (int stick = 0; stick < maxSticks; stick++) {
        // A stick with no entry in stickAxes is taken to have enough axes.
        singleAxis[stick] = stick < (int)stickAxes.size() && stickAxes[stick] < 2;
        digital[stick] =
            stick < (int)stickFlags.size() && (stickFlags[stick] & ALLEGRO_JOYFLAG_DIGITAL);
        for (int axis = 0; axis < maxAxes; axis++) {
            const float position = readable(resting.stick[stick].axis[axis]);
            // Needs digital[stick] from just above: a D-pad held at 1 when the pad came must still
            // count, while a trigger resting at -1 is ignored.
            ignoredAxis[stick][axis] = !digital[stick] && std::fabs(position) > restingOff;
            axes[stick][axis] = position;
        }
    }
    for (int button = 0; button < maxButtons; button++) {
        if (resting.button[button] != 0) {
            setButton(button, true);
            // A button already held when the pad came is down, but not a new press: let go before
            // the first read, it is not reported.
            endFrame();
        }
    }
    const int first = analogueStick(0);
    const int second = analogueStick(1);
    const int third = analogueStick(2);
    // Three analogue pairs and no fourth: the driver's (x y) (z rx) (ry rz) of a standard pad.
    pairedRight = third >= 0 && analogueStick(3) < 0;
    // first may be -1 on a pad without such a stick; axisValue then reads 0, so the stick rests.
    left = {first, 0, first, 1};
    if (pairedRight) {
        right = {second, 1, third, 0};
    } else {
        right = {second, 0, second, 1};
    }
}

void PadState::setAxis(int stick, int axis, float position) {
    if (stick >= 0 && stick < maxSticks && axis >= 0 && axis < maxAxes) {
        axes[stick][axis] = readable(position);
    }
}

void PadState::setButton(int driverButton, bool isDown) {
    const PadButtons::Meaning meaning = PadButtons::meaning(layout, driverButton);
    if (meaning.direction != PadButtons::NoDirection) {
        // Only this direction's bit changes: with Up and Right held (9), letting go of Up leaves
        // 8.
        dPadButtons = isDown ? dPadButtons | meaning.direction : dPadButtons & ~meaning.direction;
        return;
    }
    const int button = meaning.button;
    if (button < 0 || button >= maxButtons) {
        return;
    }
    // Kept until endFrame, so a press and release between two reads is still seen once.
    if (isDown && !down[button]) {
        tapped[button] = true;
    }
    down[button] = isDown;
}

void PadState::endFrame() {
    for (bool& tap : tapped) {
        tap = false;
    }
}

bool PadState::buttonDown(int button) const {
    return button >= 0 && button < maxButtons && (down[button] || tapped[button]);
}

float PadState::axisValue(int stick, int axis) const {
    // In the paired layout no trigger is among the axes of left and right, so an axis far off at
    // the start is a stick being held and is still read.
    if (stick < 0 || (!pairedRight && ignoredAxis[stick][axis])) {
        return 0;
    }
    return axes[stick][axis];
}

int PadState::pointing(float x, float y, bool isDigital) {
    int bits = 0;
    if (isDigital) {
        bits |= x < -digitalPress ? Left : x > digitalPress ? Right : 0;
        bits |= y < -digitalPress ? Up : y > digitalPress ? Down : 0;
        return bits;
    }
    // Pushed to (0.6, -0.3), the length is about 0.67 and the share 0.26, so both axes count:
    // Right and Up. At (0.6, -0.2) the share is about 0.24 and only Right remains.
    const float push = std::sqrt(x * x + y * y);
    if (push <= deadZone) {
        return 0;
    }
    // The stick's y grows downwards, as the screen's.
    bits |= x < -push * sectorShare ? Left : x > push * sectorShare ? Right : 0;
    bits |= y < -push * sectorShare ? Up : y > push * sectorShare ? Down : 0;
    return bits;
}

float PadState::push(const Axes& stick) const {
    const float x = axisValue(stick.xStick, stick.xAxis);
    const float y = axisValue(stick.yStick, stick.yAxis);
    return std::sqrt(x * x + y * y);
}

int PadState::stickDirection(const Axes& stick) const {
    return pointing(axisValue(stick.xStick, stick.xAxis), axisValue(stick.yStick, stick.yAxis),
                    false);
}

int PadState::analogueStick(int rank) const {
    for (int stick = 0; stick < sticks; stick++) {
        // The rank counts down only on sticks that pass the first two tests, so a D-pad between
        // two analogue sticks is skipped.
        if (!digital[stick] && !singleAxis[stick] && rank-- == 0) {
            return stick;
        }
    }
    return -1;
}

int PadState::leftStickDirection() const {
    return stickDirection(left);
}

int PadState::dPadDirection() const {
    int bits = dPadButtons;
    for (int stick = 0; stick < maxSticks; stick++) {
        if (digital[stick] && !singleAxis[stick]) {
            bits |= pointing(axes[stick][0], axes[stick][1], true);
        }
    }
    return bits;
}

int PadState::walkDirection() const {
    // The bits are merged as they are: stick left with D-pad right gives both Left and Right.
    return leftStickDirection() | dPadDirection();
}

int PadState::fireDirection() const {
    return stickDirection(right);
}

bool PadState::aimDirection(float& x, float& y) const {
    // The same limit as in pointing, so this succeeds just when fireDirection gives a direction.
    if (!(push(right) > deadZone)) {
        return false;
    }
    x = axisValue(right.xStick, right.xAxis);
    y = axisValue(right.yStick, right.yAxis);
    return true;
}

float PadState::strongestPush() const {
    const float leftPush = push(left);
    const float rightPush = push(right);
    return leftPush > rightPush ? leftPush : rightPush;
}
