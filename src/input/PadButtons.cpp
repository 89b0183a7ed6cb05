#include "input/PadButtons.h"

namespace {

const int noButton = -1;

// The XInput driver's buttons in its order (src/win/wjoyxi.c of the library).
const PadButtons::Meaning xinputButtons[] = {
    {0, 0},                        // A
    {1, 0},                        // B
    {2, 0},                        // X
    {3, 0},                        // Y
    {5, 0},                        // right shoulder
    {4, 0},                        // left shoulder
    {10, 0},                       // right stick pressed
    {9, 0},                        // left stick pressed
    {6, 0},                        // Back
    {7, 0},                        // Start
    {noButton, PadButtons::Right}, // D-pad right
    {noButton, PadButtons::Left},  // D-pad left
    {noButton, PadButtons::Down},  // D-pad down
    {noButton, PadButtons::Up},    // D-pad up
};

} // namespace

PadButtons::Layout PadButtons::layoutOf(const std::string& joystickName) {
    static const std::string xinputName = "XInput Joystick";
    return joystickName.compare(0, xinputName.size(), xinputName) == 0 ? XInput : Standard;
}

PadButtons::Meaning PadButtons::meaning(Layout layout, int button) {
    const int xinputCount = (int)(sizeof xinputButtons / sizeof xinputButtons[0]);
    if (layout == XInput) {
        return button >= 0 && button < xinputCount ? xinputButtons[button] : Meaning{noButton, 0};
    }
    return Meaning{button, 0};
}
