// The key map: defaults, rebinding with swaps, keys the game keeps, the keyboard the actors
// read and the names the screens show.

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "input/KeyMap.h"

namespace {

using Action = KeyMap::Action;

// The table is indexed by the action's number, so its order has to follow the enumeration: walk
// up, left, down, right, fire up, left, down, right, sprint, sneak, pause. An action added without
// a key here would be compared with 0, the value C++ gives the missing elements.
TEST(KeyMap, StartsOnTheDefaultKeys) {
    const KeyMap keys;
    const int expected[KeyMap::ActionCount] = {
        ALLEGRO_KEY_W,      ALLEGRO_KEY_A,     ALLEGRO_KEY_S,    ALLEGRO_KEY_D,
        ALLEGRO_KEY_UP,     ALLEGRO_KEY_LEFT,  ALLEGRO_KEY_DOWN, ALLEGRO_KEY_RIGHT,
        ALLEGRO_KEY_LSHIFT, ALLEGRO_KEY_LCTRL, ALLEGRO_KEY_P};
    for (int action = 0; action < KeyMap::ActionCount; action++) {
        EXPECT_EQ(keys.key(Action(action)), expected[action]) << KeyMap::actionName(Action(action));
    }
    EXPECT_TRUE(keys.isDefault());
}

TEST(KeyMap, RebindingToAFreeKeyMovesOnlyThatAction) {
    KeyMap keys;
    // L belongs to no action by default, so no swap takes place and the loop below can hold the
    // other actions to their default keys.
    ASSERT_TRUE(keys.bind(KeyMap::WalkRight, ALLEGRO_KEY_L));
    EXPECT_EQ(keys.key(KeyMap::WalkRight), ALLEGRO_KEY_L);
    EXPECT_FALSE(keys.isDefault());
    for (int action = 0; action < KeyMap::ActionCount; action++) {
        if (action != KeyMap::WalkRight) {
            EXPECT_EQ(keys.key(Action(action)), KeyMap::defaultKey(Action(action)));
        }
    }
}

TEST(KeyMap, AKeyTakenByAnotherActionSwaps) {
    struct Case {
        Action action;
        int key;
        Action other;
    } cases[] = {
        {KeyMap::WalkUp, ALLEGRO_KEY_S, KeyMap::WalkDown},
        {KeyMap::WalkRight, ALLEGRO_KEY_UP, KeyMap::FireUp},
        {KeyMap::Pause, ALLEGRO_KEY_LSHIFT, KeyMap::Sprint},
    };
    for (const Case& c : cases) {
        // A new map for each case keeps the swaps apart. In the first case walk up gives up W for
        // S, and walk down must end up with that W; without the swap both would answer to S.
        KeyMap keys;
        const int oldKey = keys.key(c.action);
        ASSERT_TRUE(keys.bind(c.action, c.key));
        EXPECT_EQ(keys.key(c.action), c.key) << KeyMap::actionName(c.action);
        EXPECT_EQ(keys.key(c.other), oldKey) << KeyMap::actionName(c.other);
    }
}

TEST(KeyMap, EveryKeyStaysWithOneActionWhateverIsRebound) {
    KeyMap keys;
    const int presses[] = {ALLEGRO_KEY_D, ALLEGRO_KEY_UP, ALLEGRO_KEY_Q,    ALLEGRO_KEY_W,
                           ALLEGRO_KEY_P, ALLEGRO_KEY_Q,  ALLEGRO_KEY_LCTRL};
    int step = 0;
    for (int key : presses) {
        // The actions take turns, so the seven presses go to actions 0 to 6. Walk up takes D and
        // walk right gets W; walk left takes Up and fire up gets A; walk down takes the free Q;
        // walk right is given W, which it already holds; fire up takes P and pause gets A; fire
        // left takes Q and walk down gets Left; fire down takes Left Ctrl and sneak gets Down.
        keys.bind(Action(step++ % KeyMap::ActionCount), key);
        // Comparing the pairs after each binding, not just at the end, makes the message point to
        // the step that broke the rule. The step is already counted by then, so the first one
        // reads as 1.
        for (int a = 0; a < KeyMap::ActionCount; a++) {
            for (int b = a + 1; b < KeyMap::ActionCount; b++) {
                EXPECT_NE(keys.key(Action(a)), keys.key(Action(b))) << "after step " << step;
            }
        }
    }
}

TEST(KeyMap, KeysTheGameKeepsAndNonKeysAreRefused) {
    // 0 and -1 lie below the first key code, and ALLEGRO_KEY_MAX is one past the last. The casts
    // give the list a single element type, which the loop needs to deduce it.
    for (int key : {(int)ALLEGRO_KEY_ESCAPE, (int)ALLEGRO_KEY_F11, 0, -1, (int)ALLEGRO_KEY_MAX}) {
        KeyMap keys;
        EXPECT_FALSE(keys.bind(KeyMap::Sprint, key)) << key;
        EXPECT_TRUE(keys.isDefault()) << key;
    }
}

TEST(KeyMap, RestoringDefaultsUndoesEveryRebinding) {
    KeyMap keys;
    keys.bind(KeyMap::WalkUp, ALLEGRO_KEY_Z);
    // D is walk right's, so this is a swap that hands Left to walk right. Restoring therefore has
    // to repair an action that was not itself rebound here.
    keys.bind(KeyMap::FireLeft, ALLEGRO_KEY_D);
    keys.restoreDefaults();
    EXPECT_TRUE(keys.isDefault());
    EXPECT_EQ(keys, KeyMap());
}

TEST(KeyMap, TheControlsAreTheActionsWhoseKeysAreDown) {
    KeyMap keys;
    keys.bind(KeyMap::WalkRight, ALLEGRO_KEY_L); // D is free now
    keys.bind(KeyMap::FireUp, ALLEGRO_KEY_W);    // walk up moves to the Up arrow
    keys.bind(KeyMap::Pause, ALLEGRO_KEY_SPACE);
    // D and Escape are held too but must add nothing: D was freed above, and Escape is a key that
    // bind refuses.
    const ALLEGRO_KEYBOARD_STATE pressed = keyboardWith(
        {ALLEGRO_KEY_L, ALLEGRO_KEY_UP, ALLEGRO_KEY_D, ALLEGRO_KEY_ESCAPE, ALLEGRO_KEY_SPACE});
    // Walk right by L, walk up by the Up arrow; fire up is on W, which is not down; the pause
    // is the application's, no control of the actors.
    EXPECT_EQ(keys.controls(pressed), (Controls{Controls::WalkRight | Controls::WalkUp, 0}));
    EXPECT_TRUE(keys.down(KeyMap::WalkRight, pressed));
    EXPECT_FALSE(keys.down(KeyMap::FireUp, pressed));
    EXPECT_TRUE(keys.down(KeyMap::Pause, pressed));
}

TEST(KeyMap, WithDefaultKeysEachActionsKeyGivesItsControlAlone) {
    const KeyMap keys;
    const struct {
        int key;
        uint16_t control;
    } cases[] = {
        {ALLEGRO_KEY_W, Controls::WalkUp},      {ALLEGRO_KEY_S, Controls::WalkDown},
        {ALLEGRO_KEY_A, Controls::WalkLeft},    {ALLEGRO_KEY_D, Controls::WalkRight},
        {ALLEGRO_KEY_UP, Controls::FireUp},     {ALLEGRO_KEY_DOWN, Controls::FireDown},
        {ALLEGRO_KEY_LEFT, Controls::FireLeft}, {ALLEGRO_KEY_RIGHT, Controls::FireRight},
        {ALLEGRO_KEY_LSHIFT, Controls::Sprint}, {ALLEGRO_KEY_LCTRL, Controls::Sneak},
    };
    // Each key code is pressed alone, not just the ten in the table, so a key without a control
    // must give 0. P is one of these: it pauses by default but sets no bit.
    for (int key = 1; key < ALLEGRO_KEY_MAX; key++) {
        uint16_t expected = 0;
        for (const auto& c : cases) {
            // A match replaces the value and the rows after it keep it, so a key listed twice
            // would count with its last row.
            expected = c.key == key ? c.control : expected;
        }
        EXPECT_EQ(keys.controls(keyboardWith({key})).actions, expected) << key;
    }
    // The keys' bits are those the first replays kept, never the aim's.
    EXPECT_EQ(keys.controls(keyboardWithKeys(std::vector<int>{
                                ALLEGRO_KEY_W, ALLEGRO_KEY_S, ALLEGRO_KEY_A, ALLEGRO_KEY_D,
                                ALLEGRO_KEY_UP, ALLEGRO_KEY_DOWN, ALLEGRO_KEY_LEFT,
                                ALLEGRO_KEY_RIGHT, ALLEGRO_KEY_LSHIFT, ALLEGRO_KEY_LCTRL}))
                  .actions,
              Controls::keysOnly);
}

TEST(KeyMap, KeyNamesAndTheInstructionLines) {
    struct Case {
        int key;
        const char* name;
    } cases[] = {{ALLEGRO_KEY_W, "W"},
                 {ALLEGRO_KEY_7, "7"},
                 {ALLEGRO_KEY_UP, "Up"},
                 {ALLEGRO_KEY_LSHIFT, "Shift"},
                 {ALLEGRO_KEY_RCTRL, "Right Ctrl"},
                 {ALLEGRO_KEY_F5, "F5"},
                 {ALLEGRO_KEY_PAD_3, "Pad 3"},
                 {ALLEGRO_KEY_SPACE, "Space"},
                 {ALLEGRO_KEY_SEMICOLON, ";"}};
    for (const Case& c : cases) {
        EXPECT_EQ(KeyMap::keyName(c.key), c.name);
    }
    KeyMap keys;
    EXPECT_EQ(keys.walkKeysText(), "W/A/S/D");
    // "Arrows" stands for the four default fire keys together. Once one of them differs, the text
    // names all four in the order up, left, down, right, as the last check here shows.
    EXPECT_EQ(keys.fireKeysText(), "Arrows");
    keys.bind(KeyMap::WalkUp, ALLEGRO_KEY_Z);
    keys.bind(KeyMap::WalkLeft, ALLEGRO_KEY_Q);
    EXPECT_EQ(keys.walkKeysText(), "Z/Q/S/D");
    keys.bind(KeyMap::FireUp, ALLEGRO_KEY_I);
    EXPECT_EQ(keys.fireKeysText(), "I/Left/Down/Right");
}

} // namespace

namespace {

// The four walk actions all start on noButton, so the rule that a key stays with one action holds
// for real buttons but not for this value.
TEST(KeyMap, PadButtonsStartOnTheStandardPadsAndSwapLikeKeys) {
    KeyMap keys;
    // Y, X, A, B fire up, left, down, right; the shoulders sprint and sneak; Start pauses.
    const int expected[KeyMap::ActionCount] = {KeyMap::noButton,
                                               KeyMap::noButton,
                                               KeyMap::noButton,
                                               KeyMap::noButton,
                                               3,
                                               2,
                                               0,
                                               1,
                                               5,
                                               4,
                                               7};
    for (int action = 0; action < KeyMap::ActionCount; action++) {
        EXPECT_EQ(keys.button(KeyMap::Action(action)), expected[action]);
        EXPECT_EQ(KeyMap::defaultButton(KeyMap::Action(action)), expected[action]);
    }
    EXPECT_FALSE(keys.bindButton(KeyMap::Pause, 32)) << "no such button";
    EXPECT_FALSE(keys.bindButton(KeyMap::Pause, -1));
    // The two refused buttons must have left the map as it was.
    EXPECT_TRUE(keys.isDefault());
    ASSERT_TRUE(keys.bindButton(KeyMap::Pause, 9));
    EXPECT_FALSE(keys.isDefault()) << "a rebound button is a change";
    ASSERT_TRUE(keys.bindButton(KeyMap::WalkUp, 1));
    EXPECT_EQ(keys.button(KeyMap::WalkUp), 1);
    EXPECT_EQ(keys.button(KeyMap::FireRight), KeyMap::noButton) << "took walk up's none";
    // Sneak holds 4 and sprint holds 5 at this point, so the two change places.
    ASSERT_TRUE(keys.bindButton(KeyMap::Sneak, 5));
    EXPECT_EQ(keys.button(KeyMap::Sprint), 4) << "swapped";
    EXPECT_EQ(keys.key(KeyMap::Sprint), ALLEGRO_KEY_LSHIFT) << "the keys stay";
    keys.restoreDefaults();
    EXPECT_TRUE(keys.isDefault());
    // Buttons are numbered from 0 in the map, but the names shown to the player count from 1.
    EXPECT_EQ(KeyMap::buttonName(0), "Button 1");
    EXPECT_EQ(KeyMap::buttonName(7), "Button 8");
}

} // namespace
