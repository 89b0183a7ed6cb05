// A button screen's frame: the pointer and the keys light its buttons, whichever was used last;
// on the menu a choice or a click asks for a screen, on the Settings screen a command or a
// click goes to a row; Alt keeps the keys from choosing.

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "assets/AssetLoader.h"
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

// A line outside the centred column (the Instruction screen's foot) takes no place in it: the
// column's buttons stand where they would without it.
TEST_F(ButtonScreenTest, ALineOutsideTheColumnTakesNoPlaceInIt) {
    const ALLEGRO_COLOR colour = al_map_rgb(64, 51, 51);
    screen.addFront(
        new Button(nullptr, colour, colour, colour, "", 1000, 60, 0, 940, false, false, 0));
    for (int which = 4; which >= 0; which--) {
        screen.addFront(new Button(nullptr, colour, colour, colour, "", buttonWidth, buttonHeight,
                                   0, 0, true, false, GameState + which));
    }
    ALLEGRO_BITMAP* picture = al_create_bitmap(1000, 1000);
    al_set_target_bitmap(picture);
    screen.draw(away, 1000, 1000);
    // Half a button's height, then a fifth of the screen a button: each button's top and
    // bottom edge answer a click there.
    for (int which = 0; which < 5; which++) {
        const int top = buttonHeight / 2 + which * 200;
        for (int y : {top + 2, top + buttonHeight - 2}) {
            EXPECT_EQ(screen.clickedScreen(mouseAt(500, y, 1)), GameState + which)
                << "button " << which << " at y " << y;
        }
    }
    al_set_target_bitmap(nullptr);
    al_destroy_bitmap(picture);
}

// The relative luminance of a colour and the contrast of two, as the accessibility guidelines
// define them.
double luminance(ALLEGRO_COLOR colour) {
    float rgb[3];
    al_unmap_rgb_f(colour, &rgb[0], &rgb[1], &rgb[2]);
    double linear[3];
    for (int i = 0; i < 3; i++) {
        linear[i] = rgb[i] <= 0.04045 ? rgb[i] / 12.92 : std::pow((rgb[i] + 0.055) / 1.055, 2.4);
    }
    return 0.2126 * linear[0] + 0.7152 * linear[1] + 0.0722 * linear[2];
}

double contrast(ALLEGRO_COLOR a, ALLEGRO_COLOR b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The menu's buttons, drawn: the button the keys light stands out at least 3:1 from its
// neighbours and the background, all round; the pointer's light is drawn as before.
TEST_F(ButtonScreenTest, TheKeysLightIsMarkedSoThatItStandsOutAndThePointersIsNot) {
    const Screen menu = Screens::menu();
    for (int which = 2; which >= 0; which--) {
        screen.addFront(new Button(nullptr, menu.border, menu.filling, menu.border, "", buttonWidth,
                                   buttonHeight, left, which * 100, false, true,
                                   GameState + which));
    }
    ALLEGRO_BITMAP* picture = al_create_bitmap(400, 300);
    al_set_target_bitmap(picture);
    keys({MenuKeys::Next, MenuKeys::Next}, true);
    ASSERT_EQ(screen.lit(), 1);
    al_clear_to_color(Screens::background());
    screen.draw(away, 400, 300);
    // In the outer part of the border band, all round the lit button (the top's and the
    // bottom's middle, the left's and the right's), against the same place on the unlit
    // button above it, its filling and the background beside it.
    const int top = 100, bottom = 100 + buttonHeight, right = left + buttonWidth;
    const int middleX = left + buttonWidth / 2, middleY = top + buttonHeight / 2;
    const int band = ButtonScreen::focusInset + ButtonScreen::focusThickness / 2;
    const int places[][2] = {{middleX, top + band},
                             {middleX, bottom - band},
                             {left + band, middleY},
                             {right - band, middleY}};
    const ALLEGRO_COLOR neighbours[] = {al_get_pixel(picture, left + band, middleY - 100),
                                        al_get_pixel(picture, middleX, middleY - 100),
                                        al_get_pixel(picture, left - 5, middleY)};
    for (const auto& place : places) {
        const ALLEGRO_COLOR mark = al_get_pixel(picture, place[0], place[1]);
        for (const ALLEGRO_COLOR& neighbour : neighbours) {
            EXPECT_GE(contrast(mark, neighbour), 3.0)
                << "at (" << place[0] << ", " << place[1] << ")";
        }
    }

    // The pointer over the same button lights it as it always did: no mark.
    al_clear_to_color(Screens::background());
    screen.followPointer(pointerOver(1), away);
    ASSERT_TRUE(screen.lightsByPointer());
    screen.draw(pointerOver(1), 400, 300);
    ALLEGRO_BITMAP* byHand = al_create_bitmap(400, 300);
    al_set_target_bitmap(byHand);
    al_clear_to_color(Screens::background());
    int which = 0;
    for (int i = 0; i < 3; i++) {
        Button plain(nullptr, menu.border, menu.filling, menu.border, "", buttonWidth, buttonHeight,
                     left, i * 100, false, true, 0);
        al_set_target_bitmap(byHand);
        plain.display(i == 1, 400, 300, which++, 3);
    }
    for (int y = 0; y < 300; y += 3) {
        for (int x = 0; x < 400; x += 3) {
            unsigned char a[3], b[3];
            al_unmap_rgb(al_get_pixel(picture, x, y), &a[0], &a[1], &a[2]);
            al_unmap_rgb(al_get_pixel(byHand, x, y), &b[0], &b[1], &b[2]);
            ASSERT_TRUE(a[0] == b[0] && a[1] == b[1] && a[2] == b[2])
                << "the pointer's light changed at (" << x << ", " << y << ")";
        }
    }
    al_set_target_bitmap(nullptr);
    al_destroy_bitmap(byHand);
    al_destroy_bitmap(picture);
}

// A screen's pictures are parts of one sheet, each where its own picture was copied: its
// corner outside the rounding see-through, its border band opaque at the top and the bottom
// (a part off by a row would show the gap between two pictures or a neighbour's edge).
TEST_F(ButtonScreenTest, AScreensPicturesArePartsOfOneSheetEachInItsPlace) {
    const Screen menu = Screens::menu();
    AssetLoader assets;
    ASSERT_TRUE(screen.load(menu, assets, nullptr, 800, 600));
    ASSERT_EQ(screen.count(), (int)menu.buttons.size());
    ALLEGRO_BITMAP* sheet = al_get_parent_bitmap(screen.button(0).getBitmap());
    ASSERT_NE(sheet, nullptr);
    unsigned char border[4];
    al_unmap_rgba(menu.border, &border[0], &border[1], &border[2], &border[3]);
    int previousBottom = -1;
    for (int which = 0; which < screen.count(); which++) {
        SCOPED_TRACE(menu.buttons[which].text);
        ALLEGRO_BITMAP* part = screen.button(which).getBitmap();
        ASSERT_TRUE(al_is_sub_bitmap(part));
        EXPECT_EQ(al_get_parent_bitmap(part), sheet);
        const int top = al_get_bitmap_y(part);
        const int width = al_get_bitmap_width(part), height = al_get_bitmap_height(part);
        EXPECT_GT(top, previousBottom) << "two parts overlap";
        previousBottom = top + height - 1;
        unsigned char pixel[4];
        al_unmap_rgba(al_get_pixel(part, 0, 0), &pixel[0], &pixel[1], &pixel[2], &pixel[3]);
        EXPECT_EQ(pixel[3], 0) << "the corner outside the rounding";
        for (int y : {0, height - 1}) {
            al_unmap_rgba(al_get_pixel(part, width / 2, y), &pixel[0], &pixel[1], &pixel[2],
                          &pixel[3]);
            EXPECT_TRUE(std::equal(pixel, pixel + 4, border)) << "the border band at row " << y;
        }
    }
    al_set_target_bitmap(nullptr);
}

// Every menu button is drawn whole at every size: its filling a rounded rectangle as high as
// the button less its two bands, never a wedge, and its word inside that filling (only the
// descenders may reach into the lower band, as at every size).
TEST_F(ButtonScreenTest, EveryMenuButtonHoldsItsWordInsideItsFillingAtEverySize) {
    const Screen menu = Screens::menu();
    AssetLoader assets;
    unsigned char filling[4];
    al_unmap_rgba(menu.filling, &filling[0], &filling[1], &filling[2], &filling[3]);
    for (const auto& size :
         {std::pair<int, int>{320, 240}, {400, 300}, {480, 360}, {1024, 768}, {1920, 1080}}) {
        ASSERT_TRUE(screen.load(menu, assets, nullptr, size.first, size.second));
        for (int which = 0; which < screen.count(); which++) {
            SCOPED_TRACE(std::to_string(size.first) + "x" + std::to_string(size.second) + " " +
                         menu.buttons[which].text);
            ALLEGRO_BITMAP* picture = screen.button(which).getBitmap();
            const int width = al_get_bitmap_width(picture), height = al_get_bitmap_height(picture);
            const int frame = screen.button(which).getFrame();
            EXPECT_EQ(frame, ButtonScreen::frameFor(height));
            if (size.second >= 768) {
                EXPECT_EQ(frame, Button::defaultFrame) << "the band of a screen of today's size";
            }
            EXPECT_GE(height - 2 * frame, 15) << "taller than its two rounded corners";
            auto pixel = [&](int x, int y) {
                std::vector<unsigned char> rgba(4);
                al_unmap_rgba(al_get_pixel(picture, x, y), &rgba[0], &rgba[1], &rgba[2], &rgba[3]);
                return rgba;
            };
            // The filling's left end, top to bottom past its rounded corner: the filling or
            // its word over it (the border's green never shows there).
            for (int y = frame + 1; y < height - frame - 1; y++) {
                const std::vector<unsigned char> rgba = pixel(frame + 8, y);
                EXPECT_TRUE(rgba[1] == filling[1] && rgba[0] <= filling[0] && rgba[3] == 255)
                    << "row " << y << ": " << (int)rgba[0] << "," << (int)rgba[1] << ","
                    << (int)rgba[2];
            }
            int dark = 0;
            for (int y = 0; y < height; y++) {
                for (int x = 0; x < width; x++) {
                    const std::vector<unsigned char> rgba = pixel(x, y);
                    if (rgba[3] == 255 && rgba[0] < 100 && rgba[1] < 60) {
                        dark++;
                        EXPECT_TRUE(x >= frame && x < width - frame && y >= frame)
                            << "text at " << x << "," << y << " outside the filling";
                    }
                }
            }
            EXPECT_GT(dark, 10) << "the word is drawn";
        }
    }
    al_set_target_bitmap(nullptr);
}

// At start the pointer rests wherever the desktop left it, over a button perhaps: it lights
// that button, but the first key acts from Play, the menu's first (Down lights Settings, Enter
// plays). Once the pointer moves, the keys go on from the button it lit.
TEST_F(ButtonScreenTest, TheFirstKeyOnTheMenuActsFromPlayWhereverThePointerRests) {
    const Screen menu = Screens::menu();
    AssetLoader assets;
    const int width = 800, height = 600;
    // The middle of the screen: over Instruction, the third button.
    const ALLEGRO_MOUSE_STATE resting = mouseAt(width / 2, height / 2);
    // The column lays itself out as it is drawn.
    al_set_new_bitmap_flags(ALLEGRO_MEMORY_BITMAP);
    ALLEGRO_BITMAP* target = al_create_bitmap(width, height);
    // The game's start: a fresh screen, lit by the pointer until a key is used.
    std::unique_ptr<ButtonScreen> fresh;
    auto load = [&] {
        fresh = std::make_unique<ButtonScreen>();
        ASSERT_TRUE(fresh->load(menu, assets, nullptr, width, height));
        al_set_target_bitmap(target);
        fresh->draw(resting, width, height);
    };
    const struct {
        MenuKeys::Command command;
        int lit;
        int screen;
    } cases[] = {
        {MenuKeys::Next, 1, 0}, {MenuKeys::Previous, 4, 0}, {MenuKeys::Activate, 0, GameState}};
    for (const auto& c : cases) {
        load();
        fresh->followPointer(resting, resting);
        ASSERT_EQ(fresh->lit(), 2) << "the resting pointer lights Instruction";
        const ButtonScreen::Choice choice =
            fresh->takeCommands({c.command}, true, false, resting, resting);
        EXPECT_EQ(choice.screen, c.screen);
        if (c.command != MenuKeys::Activate) {
            EXPECT_EQ(fresh->lit(), c.lit);
        }
    }
    // A pointer moved onto Instruction: Down goes on from there, to Author.
    load();
    fresh->followPointer(resting, mouseAt(1, 1));
    fresh->takeCommands({MenuKeys::Next}, true, false, resting, resting);
    EXPECT_EQ(fresh->lit(), 3);
    al_set_target_bitmap(nullptr);
    fresh.reset();
    al_destroy_bitmap(target);
}

// The mouse alone: a click on Back (or Enter on it, lit by the keys) goes back to the menu from
// any screen; on the Settings screen the primary button steps a row forward, the secondary one
// and the wheel's turn down step it back, the wheel's turn up forward.
TEST_F(ButtonScreenTest, BackAndTheSettingsRowsAnswerTheMouseAlone) {
    build({{Screens::volumeRow, true}, {Screens::backCode, true}});
    const ALLEGRO_KEYBOARD_STATE keyboard = keyboardWith({});
    for (bool settingsRows : {false, true}) {
        SCOPED_TRACE(settingsRows ? "settings" : "instruction");
        EXPECT_TRUE(
            screen.follow({}, keyboard, pointerOver(1, 1), pointerOver(1), false, settingsRows)
                .back);
        EXPECT_FALSE(
            screen.follow({}, keyboard, pointerOver(1, 1), pointerOver(1, 1), false, settingsRows)
                .back)
            << "a button held down counts once";
    }
    screen.follow({}, keyboard, away, pointerOver(1), false, true);
    EXPECT_TRUE(keys({MenuKeys::Next, MenuKeys::Next, MenuKeys::Activate}, false).back);

    ALLEGRO_MOUSE_STATE wheelUp = pointerOver(0), wheelDown = pointerOver(0);
    wheelUp.z = 1;
    wheelDown.z = -1;
    const struct {
        ALLEGRO_MOUSE_STATE now;
        MenuKeys::Command command;
    } cases[] = {{pointerOver(0, 1), MenuKeys::Activate},
                 {pointerOver(0, 2), MenuKeys::Less},
                 {wheelUp, MenuKeys::More},
                 {wheelDown, MenuKeys::Less}};
    for (const auto& c : cases) {
        const ButtonScreen::Choice choice =
            screen.follow({}, keyboard, c.now, pointerOver(0), false, true);
        EXPECT_EQ(choice.row, (int)Screens::volumeRow);
        EXPECT_EQ(choice.command, c.command);
        EXPECT_FALSE(choice.back);
    }
}

} // namespace
