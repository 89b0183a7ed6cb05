// The button screens by keyboard: the commands of the keys and the highlight's steps.

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "input/MenuKeys.h"

namespace {

TEST(MenuKeys, ArrowsWalkKeysEnterAndSpaceGiveTheirCommands) {
    KeyMap rebound;
    // Moves walk down off S, so the cases with this map show that the walk keys follow the
    // player's bindings while the arrows keep their commands.
    rebound.bind(KeyMap::WalkDown, ALLEGRO_KEY_J);
    struct Case {
        int key;
        // A reference can hold the KeyMap() temporaries because brace initialisation of an
        // aggregate extends their life to that of the array. Giving Case a constructor would leave
        // these references dangling.
        const KeyMap& keys;
        MenuKeys::Command command;
    } cases[] = {
        {ALLEGRO_KEY_UP, KeyMap(), MenuKeys::Previous},
        {ALLEGRO_KEY_W, KeyMap(), MenuKeys::Previous},
        {ALLEGRO_KEY_DOWN, KeyMap(), MenuKeys::Next},
        {ALLEGRO_KEY_S, KeyMap(), MenuKeys::Next},
        {ALLEGRO_KEY_J, rebound, MenuKeys::Next},
        {ALLEGRO_KEY_S, rebound, MenuKeys::None},
        {ALLEGRO_KEY_DOWN, rebound, MenuKeys::Next},
        {ALLEGRO_KEY_LEFT, KeyMap(), MenuKeys::Less},
        {ALLEGRO_KEY_A, KeyMap(), MenuKeys::Less},
        {ALLEGRO_KEY_RIGHT, KeyMap(), MenuKeys::More},
        {ALLEGRO_KEY_D, KeyMap(), MenuKeys::More},
        {ALLEGRO_KEY_ENTER, KeyMap(), MenuKeys::Activate},
        {ALLEGRO_KEY_PAD_ENTER, KeyMap(), MenuKeys::Activate},
        {ALLEGRO_KEY_SPACE, KeyMap(), MenuKeys::Activate},
        {ALLEGRO_KEY_ESCAPE, KeyMap(), MenuKeys::None},
        {ALLEGRO_KEY_X, KeyMap(), MenuKeys::None},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MenuKeys::command(c.key, c.keys), c.command) << c.key;
    }
}

TEST(MenuKeys, OnlyAKeyThatWentDownCounts) {
    const KeyMap keys;
    const auto held = keyboardWith({ALLEGRO_KEY_DOWN});
    // pressed() compares the earlier state with the later one. A key down in both gives no
    // command, so holding an arrow does not repeat, and a release gives none either.
    EXPECT_TRUE(MenuKeys::pressed(held, held, keys).empty());
    const auto both = keyboardWith({ALLEGRO_KEY_DOWN, ALLEGRO_KEY_ENTER});
    EXPECT_EQ(MenuKeys::pressed(held, both, keys),
              std::vector<MenuKeys::Command>{MenuKeys::Activate});
    EXPECT_TRUE(MenuKeys::pressed(both, held, keys).empty());
}

TEST(MenuKeys, TheHighlightStepsOverWhatCannotBeChosenAndWraps) {
    // Entries 1, 2 and 4 can be chosen. From 2 a step forward skips 3 and lands on 4; from 4 it
    // wraps past 0 to 1. With -1, no highlight yet, forward starts at the first choice and
    // backward at the last. The 7 lies outside the column and also leads to 1.
    const std::vector<bool> column = {false, true, true, false, true};
    struct Case {
        int from;
        int direction;
        int to;
    } cases[] = {{-1, 1, 1}, {-1, -1, 4}, {1, 1, 2},  {2, 1, 4},
                 {4, 1, 1},  {1, -1, 4},  {4, -1, 2}, {7, 1, 1}};
    for (const Case& c : cases) {
        EXPECT_EQ(MenuKeys::step(column, c.from, c.direction), c.to)
            << c.from << " " << c.direction;
    }
    // With nothing to choose the search has to end and answer -1, even for an empty column with a
    // highlight of 0.
    EXPECT_EQ(MenuKeys::step({false, false}, -1, 1), -1);
    EXPECT_EQ(MenuKeys::step({}, 0, 1), -1);
}

} // namespace
