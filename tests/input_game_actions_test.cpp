/*
 * Checks the translation between a keyboard state and the 16-bit mask of actions. fromKeys gathers
 * the keys that are down into a mask and toKeys presses the default keys of a mask, so one table
 * of pairs serves both directions.
 */
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "input/GameActions.h"

// Every action and its default key, both ways.
TEST(GameActions, EachActionIsItsDefaultKeyBothWays) {
    const struct {
        uint16_t action;
        int key;
    } cases[] = {
        {GameActions::WalkUp, ALLEGRO_KEY_W},      {GameActions::WalkDown, ALLEGRO_KEY_S},
        {GameActions::WalkLeft, ALLEGRO_KEY_A},    {GameActions::WalkRight, ALLEGRO_KEY_D},
        {GameActions::FireUp, ALLEGRO_KEY_UP},     {GameActions::FireDown, ALLEGRO_KEY_DOWN},
        {GameActions::FireLeft, ALLEGRO_KEY_LEFT}, {GameActions::FireRight, ALLEGRO_KEY_RIGHT},
        {GameActions::Sprint, ALLEGRO_KEY_LSHIFT}, {GameActions::Sneak, ALLEGRO_KEY_LCTRL},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GameActions::fromKeys(keyboardWith({c.key})), c.action) << c.key;
        const ALLEGRO_KEYBOARD_STATE keys = GameActions::toKeys(c.action);
        // Goes through the whole table, so toKeys must press its own key and leave the other nine
        // up.
        for (const auto& other : cases) {
            EXPECT_EQ(al_key_down(&keys, other.key), other.key == c.key) << c.key;
        }
    }
}

TEST(GameActions, KeysOutsideTheActionsAreNotKept) {
    // P pauses and Escape leaves: neither is an action of the actors.
    EXPECT_EQ(GameActions::fromKeys(keyboardWith(
                  {ALLEGRO_KEY_P, ALLEGRO_KEY_ESCAPE, ALLEGRO_KEY_RSHIFT, ALLEGRO_KEY_W})),
              GameActions::WalkUp);
    // Mixed masks must survive the round trip: 5 sets bits 0 and 2, 0x2A5 sets bits 0, 2, 5, 7 and
    // 9.
    for (uint16_t actions : {0, 5, 0x2A5, (int)GameActions::all}) {
        EXPECT_EQ(GameActions::fromKeys(GameActions::toKeys(actions)), actions);
    }
}
