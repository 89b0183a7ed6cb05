// The screens as tables: the key help names the keys in use, and the Settings screen's rows.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "ui/Screens.h"

namespace {

std::vector<std::string> texts(const Screen& screen) {
    std::vector<std::string> all;
    for (const ScreenButton& button : screen.buttons) {
        all.push_back(button.text);
    }
    return all;
}

TEST(Screens, TheKeyHelpNamesTheKeysInUse) {
    const std::string panel = " \u00b7 panel: Health, Stamina, Shots left and the reload";
    ensureAllegro();
    EXPECT_EQ(texts(Screens::instruction(KeyMap())),
              (std::vector<std::string>{
                  "W/A/S/D - Move", "Arrows - shot", "Shift - sprint", "Ctrl - sneak", "Esc - Exit",
                  "P - pause \u00b7 Esc in the menu - quit" + panel, "Back"}));
    KeyMap rebound;
    rebound.bind(KeyMap::WalkUp, ALLEGRO_KEY_Z);
    rebound.bind(KeyMap::WalkLeft, ALLEGRO_KEY_Q);
    rebound.bind(KeyMap::FireDown, ALLEGRO_KEY_K);
    rebound.bind(KeyMap::Sprint, ALLEGRO_KEY_RSHIFT);
    rebound.bind(KeyMap::Sneak, ALLEGRO_KEY_SPACE);
    EXPECT_EQ(
        texts(Screens::instruction(rebound)),
        (std::vector<std::string>{"Z/Q/S/D - Move", "Up/Left/K/Right - shot",
                                  "Right Shift - sprint", "Space - sneak", "Esc - Exit",
                                  "P - pause \u00b7 Esc in the menu - quit" + panel, "Back"}));
}

// The five lines of the key help stay in the column as they were; the pause key has a smaller
// line of its own at the foot, which names the pad's pause button too once a pad is connected,
// and the bars of a game's corner panel.
TEST(Screens, TheKeyHelpsFootNamesThePauseKeyThePadsButtonAndThePanel) {
    ensureAllegro();
    const Screen screen = Screens::instruction(KeyMap(), true);
    ASSERT_EQ(screen.buttons.size(), 7u);
    for (int line = 0; line < 5; line++) {
        EXPECT_TRUE(screen.buttons[line].middle);
        EXPECT_FALSE(screen.buttons[line].foot);
        EXPECT_EQ(screen.buttons[line].fontDivisor, 1);
    }
    EXPECT_FALSE(screen.buttons[5].middle);
    EXPECT_TRUE(screen.buttons[5].foot);
    EXPECT_GT(screen.buttons[5].fontDivisor, 1) << "smaller than the five lines";
    EXPECT_FALSE(screen.buttons[5].backlight);
    // Back, in the corner, lit by the pointer and the keys: the way out for the mouse alone.
    EXPECT_TRUE(screen.buttons[6].corner);
    EXPECT_TRUE(screen.buttons[6].backlight);
    EXPECT_EQ(screen.buttons[6].code, Screens::backCode);
    EXPECT_EQ(Screens::author().buttons.back().code, Screens::backCode);

    KeyMap rebound;
    rebound.bind(KeyMap::Pause, ALLEGRO_KEY_F);
    rebound.bindButton(KeyMap::Pause, 3);
    KeyMap padless;
    padless.bindButton(KeyMap::WalkDown, 7); // Start: the pause has no button now
    const struct {
        const KeyMap& keys;
        bool pad;
        const char* text;
    } cases[] = {
        {KeyMap(), false, "P - pause"}, {KeyMap(), true, "P - pause, Start on the pad"},
        {rebound, false, "F - pause"},  {rebound, true, "F - pause, Button 4 on the pad"},
        {padless, true, "P - pause"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Screens::pauseText(c.keys, c.pad), c.text);
        EXPECT_EQ(Screens::instruction(c.keys, c.pad).buttons[5].text,
                  c.text +
                      std::string(" \u00b7 Esc in the menu - quit \u00b7 panel: Health, Stamina, "
                                  "Shots left and the reload"));
        // Where the whole line cannot be read, the keys' words stand alone.
        EXPECT_EQ(Screens::instruction(c.keys, c.pad).buttons[5].shortText,
                  c.text + std::string(" \u00b7 Esc in the menu - quit"));
    }
}

TEST(Screens, TheSettingsRowsShowWhatIsSetAndWhichKeyIsAwaited) {
    ensureAllegro();
    Settings settings;
    settings.volume = 40;
    settings.music = 70;
    settings.display = DisplayMode::FullScreen;
    settings.keys.bind(KeyMap::WalkRight, ALLEGRO_KEY_L);
    settings.keys.bindButton(KeyMap::WalkDown, 7); // Start: the pause has none now
    const Screen screen = Screens::settings(settings, "applied now", KeyMap::FireUp);
    const std::vector<std::string> rows = texts(screen);
    ASSERT_EQ(rows.size(), 6u + KeyMap::ActionCount + 3);
    const struct {
        std::size_t row;
        const char* text;
    } expected[] = {{0, "Sound effects: 40 %"},
                    {1, "Music: 70 %"},
                    {2, "Display: full screen - applied now"},
                    {3, "Mobs: 50"},
                    {4, "Scale: auto (1\u00d7)"},
                    {5, "Effects: full"},
                    {6, "Walk up: W"},
                    {8, "Walk down: S / Button 8"},
                    {9, "Walk right: L"},
                    {10, "Fire up: press a key or a pad button (Esc cancels)"},
                    {12, "Fire down: Down / Button 1"},
                    {16, "Pause: P"},
                    {17, "Aim: keys"}};
    for (const auto& row : expected) {
        EXPECT_EQ(rows[row.row], row.text) << "row " << row.row;
    }
    // Named for what it restores; Back last, for the mouse alone.
    EXPECT_EQ(rows.end()[-2], "Restore default keys");
    EXPECT_EQ(rows.back(), "Back");
    EXPECT_EQ(screen.buttons.back().code, Screens::backCode);
    EXPECT_EQ(texts(Screens::settings(Settings(), "", -1))[2], "Display: desktop-sized window");
    settings.mobs = 35;
    EXPECT_EQ(texts(Screens::settings(settings, "", -1))[3], "Mobs: 35");
    settings.aim = MouseAim::Mouse;
    EXPECT_EQ(texts(Screens::settings(settings, "", -1))[17], "Aim: mouse");
    // The automatic scale names the one the screen gives; a chosen one stands alone.
    EXPECT_EQ(texts(Screens::settings(settings, "", -1, 2))[4], "Scale: auto (2\u00d7)");
    settings.scale = 3;
    EXPECT_EQ(texts(Screens::settings(settings, "", -1, 2))[4], "Scale: 3\u00d7");
    // Every row can be chosen, and each asks for its own code.
    for (std::size_t row = 0; row < rows.size(); row++) {
        EXPECT_TRUE(screen.buttons[row].backlight) << rows[row];
        for (std::size_t other = row + 1; other < rows.size(); other++) {
            EXPECT_NE(screen.buttons[row].code, screen.buttons[other].code);
        }
    }
    // A list of ours, with its title and the hint of its keys.
    EXPECT_TRUE(screen.listed);
    EXPECT_EQ(screen.title, "Settings");
    EXPECT_EQ(screen.hint,
              "\xE2\x86\x90/\xE2\x86\x92 change \xC2\xB7 Enter choose \xC2\xB7 Escape back");
}

} // namespace
