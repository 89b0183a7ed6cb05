#include "input/PadState.h"

#include <cmath>

namespace {

// A component counts when it is at least sin(22.5 degrees) of the push: eight equal sectors.
const float sectorShare = 0.3827f;
// A D-pad's axes are -1, 0 or 1.
const float digitalPress = 0.5f;
// An axis resting beyond this when the pad came is a trigger's, not a stick's.
const float restingOff = 0.5f;

} // namespace

PadState::PadState(const std::vector<int>& stickFlags, const std::vector<int>& stickAxes,
                   const ALLEGRO_JOYSTICK_STATE& resting) {
    for (int stick = 0; stick < maxSticks; stick++) {
        singleAxis[stick] = stick < (int)stickAxes.size() && stickAxes[stick] < 2;
        digital[stick] =
            stick < (int)stickFlags.size() && (stickFlags[stick] & ALLEGRO_JOYFLAG_DIGITAL);
        for (int axis = 0; axis < maxAxes; axis++) {
            const float position = resting.stick[stick].axis[axis];
            ignoredAxis[stick][axis] = !digital[stick] && std::fabs(position) > restingOff;
            axes[stick][axis] = position;
        }
    }
    for (int button = 0; button < maxButtons; button++) {
        down[button] = resting.button[button] != 0;
    }
}

void PadState::setAxis(int stick, int axis, float position) {
    if (stick >= 0 && stick < maxSticks && axis >= 0 && axis < maxAxes) {
        axes[stick][axis] = position;
    }
}

void PadState::setButton(int button, bool isDown) {
    if (button < 0 || button >= maxButtons) {
        return;
    }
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

int PadState::stickDirection(int stick) const {
    const float x = ignoredAxis[stick][0] ? 0 : axes[stick][0];
    const float y = ignoredAxis[stick][1] ? 0 : axes[stick][1];
    int bits = 0;
    if (digital[stick]) {
        bits |= x < -digitalPress ? Left : x > digitalPress ? Right : 0;
        bits |= y < -digitalPress ? Up : y > digitalPress ? Down : 0;
        return bits;
    }
    const float push = std::sqrt(x * x + y * y);
    if (push <= deadZone) {
        return 0;
    }
    // The stick's y grows downwards, as the screen's.
    bits |= x < -push * sectorShare ? Left : x > push * sectorShare ? Right : 0;
    bits |= y < -push * sectorShare ? Up : y > push * sectorShare ? Down : 0;
    return bits;
}

int PadState::analogueStick(int rank) const {
    for (int stick = 0; stick < maxSticks; stick++) {
        if (!digital[stick] && !singleAxis[stick] && rank-- == 0) {
            return stick;
        }
    }
    return -1;
}

int PadState::walkDirection() const {
    int bits = 0;
    const int left = analogueStick(0);
    if (left >= 0) {
        bits |= stickDirection(left);
    }
    for (int stick = 0; stick < maxSticks; stick++) {
        if (digital[stick] && !singleAxis[stick]) {
            bits |= stickDirection(stick);
        }
    }
    return bits;
}

int PadState::fireDirection() const {
    const int right = analogueStick(1);
    return right >= 0 ? stickDirection(right) : 0;
}
