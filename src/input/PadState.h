#pragma once

#include <vector>

#include <allegro5/allegro.h>

// One gamepad as the game reads it: its sticks' axes and its buttons as the joystick events
// left them, and which directions they point. The first analogue stick is the left stick, the
// second the right one; a digital stick (ALLEGRO_JOYFLAG_DIGITAL) is the D-pad. A stick
// resting inside the dead zone points nowhere. An axis that already lay far off its middle
// when the pad came (a trigger, which rests at one end) is never read as a direction.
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
    PadState(const std::vector<int>& stickFlags, const std::vector<int>& stickAxes,
             const ALLEGRO_JOYSTICK_STATE& resting);

    // An axis or a button as its event says; values out of range are ignored.
    void setAxis(int stick, int axis, float position);
    void setButton(int button, bool down);
    // The frame was read: a press that came and went since the last frame is over now.
    void endFrame();

    // The button is down, or was pressed since the last frame.
    bool buttonDown(int button) const;
    // Up/Left/Down/Right bits of the left stick and the D-pad together.
    int walkDirection() const;
    // The right stick's bits.
    int fireDirection() const;

  private:
    static const int maxSticks = _AL_MAX_JOYSTICK_STICKS;
    static const int maxAxes = _AL_MAX_JOYSTICK_AXES;
    static const int maxButtons = _AL_MAX_JOYSTICK_BUTTONS;

    // The bits a stick points in: in eight sectors of 45 degrees, so a push between two
    // directions gives the diagonal.
    int stickDirection(int stick) const;
    // The analogue stick of that rank (0 left, 1 right); -1 when the pad has none.
    int analogueStick(int rank) const;

    float axes[maxSticks][maxAxes] = {};
    bool ignoredAxis[maxSticks][maxAxes] = {};
    bool digital[maxSticks] = {};
    bool singleAxis[maxSticks] = {};
    bool down[maxButtons] = {};
    bool tapped[maxButtons] = {};
};
