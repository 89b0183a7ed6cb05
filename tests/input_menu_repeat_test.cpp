// A held menu key: one step when pressed, then after 0.4 s about eight a second while it stays
// down; Enter never repeats, and a release or another key starts over.

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "input/MenuRepeat.h"

namespace {

// Frames of 1/60 s with the key held from the first to the last, counting the steps: the
// press itself (from MenuKeys) and the repeats.
int stepsWhileHeld(int key, double seconds) {
    ensureAllegro();
    MenuRepeat repeat;
    const KeyMap keys;
    ALLEGRO_KEYBOARD_STATE before = keyboardWith({});
    const ALLEGRO_KEYBOARD_STATE held = keyboardWith({key});
    int steps = (int)MenuKeys::pressed(before, held, keys).size();
    for (int frame = 0; frame * (1.0 / 60) <= seconds; frame++) {
        steps += repeat.take(before, held, keys, frame * (1.0 / 60)) != MenuKeys::None;
        before = held;
    }
    return steps;
}

TEST(MenuRepeat, AHeldStepKeyRepeatsAfterADelayAtEightASecond) {
    const struct {
        int key;
        double seconds;
        int steps;
    } cases[] = {
        {ALLEGRO_KEY_DOWN, 0.1, 1},  // an ordinary press
        {ALLEGRO_KEY_DOWN, 0.39, 1}, // not yet
        {ALLEGRO_KEY_DOWN, 0.4, 2},  // the first repeat
        {ALLEGRO_KEY_DOWN, 1.4, 10}, // then every 0.125 s
        {ALLEGRO_KEY_LEFT, 1.4, 10},
        {ALLEGRO_KEY_S, 1.4, 10},    // the walk-down key moves the light too
        {ALLEGRO_KEY_ENTER, 1.4, 1}, // choosing never repeats
        {ALLEGRO_KEY_SPACE, 1.4, 1},
        {ALLEGRO_KEY_F, 1.4, 0}, // no menu key at all
    };
    for (const auto& c : cases) {
        EXPECT_EQ(stepsWhileHeld(c.key, c.seconds), c.steps) << c.key << " for " << c.seconds;
    }
}

TEST(MenuRepeat, AReleaseStopsItAndAStalledFrameStepsOnce) {
    ensureAllegro();
    MenuRepeat repeat;
    const KeyMap keys;
    const ALLEGRO_KEYBOARD_STATE none = keyboardWith({});
    const ALLEGRO_KEYBOARD_STATE down = keyboardWith({ALLEGRO_KEY_DOWN});
    EXPECT_EQ(repeat.take(none, down, keys, 0), MenuKeys::None);
    // A frame that stalled for a second: one step, the next due a step later.
    EXPECT_EQ(repeat.take(down, down, keys, 1.0), MenuKeys::Next);
    EXPECT_EQ(repeat.take(down, down, keys, 1.01), MenuKeys::None);
    EXPECT_EQ(repeat.take(down, down, keys, 1.13), MenuKeys::Next);
    // Released, and pressed again: the delay starts over.
    EXPECT_EQ(repeat.take(down, none, keys, 1.2), MenuKeys::None);
    EXPECT_EQ(repeat.take(none, down, keys, 1.3), MenuKeys::None);
    EXPECT_EQ(repeat.take(down, down, keys, 1.6), MenuKeys::None);
    EXPECT_EQ(repeat.take(down, down, keys, 1.71), MenuKeys::Next);
}

} // namespace
