// A button screen's frame: the pointer and the keys light its buttons, whichever was used last;
// on the menu a choice or a click asks for a screen, on the Settings screen a command or a
// click goes to a row; Alt keeps the keys from choosing.

#include <initializer_list>
#include <vector>

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "ui/ButtonScreen.h"
#include "ui/ScreenState.h"

namespace {

const int buttonWidth = 200;
const int buttonHeight = 50;
// Each button stands at x 100, its top at 100 times its index.
const int left = 100;

struct Row {
    int code;
    bool choosable;
};

// Over the middle of the button at an index.
ALLEGRO_MOUSE_STATE pointerOver(int which, int buttons = 0) {
    return mouseAt(left + buttonWidth / 2, which * 100 + buttonHeight / 2, buttons);
}

const ALLEGRO_MOUSE_STATE away = mouseAt(900, 900);

class ButtonScreenTest : public testing::Test {
  protected:
    void SetUp() override { ensureAllegro(); }

    // The rows from top to bottom, built where they stay (none lays itself out).
    void build(std::initializer_list<Row> rows) {
        std::vector<Row> ordered(rows);
        for (int which = (int)ordered.size() - 1; which >= 0; which--) {
            const ALLEGRO_COLOR colour = al_map_rgb(136, 0, 21);
            screen.addFront(new Button(nullptr, colour, colour, colour, "", buttonWidth,
                                       buttonHeight, left, which * 100, false,
                                       ordered[which].choosable, ordered[which].code));
        }
        // The pointer rests away from every button: nothing is lit yet.
        screen.followPointer(away, away);
    }

    ButtonScreen::Choice keys(std::initializer_list<MenuKeys::Command> commands, bool menu,
                              bool settingsRows = false) {
        return screen.takeCommands(commands, menu, settingsRows, away, away);
    }

    ButtonScreen screen;
};

TEST_F(ButtonScreenTest, KeysStepTheLightOverTheChoosableButtonsAndWrapAround) {
    build({{GameState, true}, {0, false}, {LeavingState, true}});
    ASSERT_EQ(screen.lit(), -1);
    const struct {
        MenuKeys::Command command;
        int lit;
    } steps[] = {{MenuKeys::Next, 0},
                 {MenuKeys::Next, 2}, // the label between is passed over
                 {MenuKeys::Next, 0},
                 {MenuKeys::Previous, 2}};
    for (const auto& step : steps) {
        keys({step.command}, true);
        EXPECT_EQ(screen.lit(), step.lit);
    }
    EXPECT_FALSE(screen.lightsByPointer());
}

TEST_F(ButtonScreenTest, APointerThatMovesTakesTheLightBackAndAStillOneDoesNot) {
    build({{GameState, true}, {SettingsState, true}});
    keys({MenuKeys::Next, MenuKeys::Next}, true);
    ASSERT_EQ(screen.lit(), 1);
    screen.followPointer(away, away);
    EXPECT_EQ(screen.lit(), 1) << "a pointer that did not move leaves the keys' light";
    screen.followPointer(pointerOver(0), away);
    EXPECT_EQ(screen.lit(), 0);
    EXPECT_TRUE(screen.lightsByPointer());
    screen.followPointer(mouseAt(0, 0), pointerOver(0));
    EXPECT_EQ(screen.lit(), -1) << "off every button, none is lit";
}

TEST_F(ButtonScreenTest, OnTheMenuEnterAsksForTheLitButtonsScreenAndElsewhereForNothing) {
    build({{GameState, true}, {SettingsState, true}, {LeavingState, true}});
    EXPECT_EQ(keys({MenuKeys::Next, MenuKeys::Next, MenuKeys::Activate}, true).screen,
              SettingsState);
    // The first choice of a frame stands; the light still follows the keys after it.
    const ButtonScreen::Choice twice =
        keys({MenuKeys::Activate, MenuKeys::Next, MenuKeys::Activate}, true);
    EXPECT_EQ(twice.screen, SettingsState);
    EXPECT_EQ(screen.lit(), 2);
    // A screen opened from the menu only shows its buttons.
    EXPECT_EQ(keys({MenuKeys::Activate}, false).screen, 0);
    EXPECT_EQ(keys({MenuKeys::Activate}, false).row, 0);
}

TEST_F(ButtonScreenTest, AClickAsksForTheScreenOfAMenuButtonAlone) {
    build({{GameState, true}, {0, false}, {LeavingState, true}});
    const struct {
        const char* name;
        ALLEGRO_MOUSE_STATE mouse;
        int screen;
    } cases[] = {
        {"the primary button over Exit", pointerOver(2, 1), LeavingState},
        {"over Play", pointerOver(0, 1), GameState},
        {"over a label", pointerOver(1, 1), 0},
        {"the primary and another button", pointerOver(0, 3), 0},
        {"no button down", pointerOver(0), 0},
        {"beside the buttons", mouseAt(50, 25, 1), 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(screen.clickedScreen(c.mouse), c.screen) << c.name;
    }
}

TEST_F(ButtonScreenTest, AltKeepsTheKeysFromChoosingButNotTheClick) {
    build({{GameState, true}, {LeavingState, true}});
    keys({MenuKeys::Next}, true);
    const ALLEGRO_KEYBOARD_STATE alt = keyboardWith({ALLEGRO_KEY_ALT, ALLEGRO_KEY_ENTER});
    EXPECT_EQ(screen.follow({MenuKeys::Activate}, alt, away, away, true, false).screen, 0)
        << "Alt+Enter chose a button";
    EXPECT_EQ(screen.follow({MenuKeys::Activate}, keyboardWith({}), away, away, true, false).screen,
              GameState);
    EXPECT_EQ(screen.follow({}, alt, pointerOver(1, 1), away, true, false).screen, LeavingState);
}

TEST_F(ButtonScreenTest, OnTheSettingsScreenTheLitRowTakesTheFirstCommandOfTheFrame) {
    build({{10, true}, {11, true}, {12, true}});
    const ButtonScreen::Choice choice =
        keys({MenuKeys::Next, MenuKeys::Next, MenuKeys::More, MenuKeys::Next}, false, true);
    EXPECT_EQ(choice.row, 11);
    EXPECT_EQ(choice.command, MenuKeys::More);
    EXPECT_EQ(choice.screen, 0);
    EXPECT_EQ(screen.lit(), 1) << "the commands after the row's are dropped";
}

TEST_F(ButtonScreenTest, AClickOnASettingsRowCountsOnceWhenTheButtonGoesDown) {
    build({{10, true}, {11, true}});
    const ButtonScreen::Choice pressed =
        screen.takeCommands({}, false, true, pointerOver(1, 1), pointerOver(1));
    EXPECT_EQ(pressed.row, 11);
    EXPECT_EQ(pressed.command, MenuKeys::Activate);
    EXPECT_EQ(screen.lit(), 1);
    EXPECT_EQ(screen.takeCommands({}, false, true, pointerOver(1, 1), pointerOver(1, 1)).row, 0)
        << "a held button clicked again";
    EXPECT_EQ(screen.takeCommands({}, false, false, pointerOver(1, 1), pointerOver(1)).row, 0)
        << "a row outside the Settings screen";
}

} // namespace
