// The Settings screen's rows: what a command does to the volume, the display mode, the number
// of mobs and the keys, what the screen says afterwards, and that each change is kept in the
// settings file.

#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "ui/SettingsScreen.h"

namespace {

// Drives a settings screen the way a player would and checks each change in what the call returns,
// in the values the screen holds and in the settings file. The fixture gives every test a fresh
// temporary folder and a screen adopted with default settings, so the first step of a test starts
// from those defaults. Commands go to a row by its code, while a key row takes two calls: one to
// start waiting, then one with the key or pad button. Reading back uses a separate file object, so
// a value that was changed only in memory fails. The last test checks the window mode by itself.
class SettingsScreenTest : public testing::Test {
  protected:
    void SetUp() override {
        ensureAllegro();
        // A writable array and not a string literal, because mkdtemp replaces the six X's in
        // place. The folder string takes a copy, as the array ends with SetUp.
        char name[] = "/tmp/mirelock-settings-screen-XXXXXX";
        folder = mkdtemp(name);
        // mkdtemp makes only the outer folder. The mirelock folder inside it does not exist yet,
        // so the first save has to create it as well.
        path = folder + "/mirelock/settings.ini";
        rows.adopt(SettingsFile(path), Settings(), sound);
    }
    // Runs after a failed assertion too, so a broken test leaves no folder behind. The quotes keep
    // the path one word for the shell.
    void TearDown() override { std::system(("rm -rf '" + folder + "'").c_str()); }

    SettingsScreen::Outcome command(int row, MenuKeys::Command which) {
        return rows.change(row, which, sound, mode, nullptr);
    }
    // The settings as the next start reads them from the file.
    Settings kept() {
        std::string message;
        // Loads from the path anew instead of asking the screen. The check on the message does not
        // stop the test, so the caller still compares the values.
        const Settings settings = SettingsFile(path).load(message);
        EXPECT_EQ(message, "");
        return settings;
    }
    // The text of the row of a code, as the screen shows it now.
    std::string rowText(int code) const {
        for (const ScreenButton& button : rows.screen().buttons) {
            if (button.code == code) {
                return button.text;
            }
        }
        // A missing row gives a text that no expectation matches, so the failure message names the
        // cause.
        return "(no such row)";
    }
    // A fresh press: the key is down in the first keyboard state and up in the second, the earlier
    // one. The same key in both counts as held over and is not taken.
    SettingsScreen::Outcome press(int key) {
        return rows.takeRebinding(KeyMap::noButton, keyboardWith({key}), keyboardWith({}));
    }

    std::string folder;
    std::string path;
    Sound sound;
    // Made in full screen mode, the window needs no display to answer what applies now.
    WindowMode mode{DisplayMode::FullScreen};
    SettingsScreen rows;
};

TEST_F(SettingsScreenTest, TheVolumeStepsAndStopsAtItsEndsWhileEnterGoesRound) {
    const struct {
        MenuKeys::Command command;
        SettingsScreen::Outcome outcome;
        int volume;
    } steps[] = {
        {MenuKeys::More, SettingsScreen::Unchanged, 100}, // at the loudest already
        {MenuKeys::Less, SettingsScreen::LayOutAgain, 90},
        {MenuKeys::More, SettingsScreen::LayOutAgain, 100},
        {MenuKeys::Activate, SettingsScreen::LayOutAgain, 0}, // round to silent
        {MenuKeys::Less, SettingsScreen::Unchanged, 0},
        {MenuKeys::Activate, SettingsScreen::LayOutAgain, 10},
    };
    for (const auto& step : steps) {
        EXPECT_EQ(command(Screens::volumeRow, step.command), step.outcome) << step.volume;
        EXPECT_EQ(rows.current().volume, step.volume);
    }
    EXPECT_EQ(rowText(Screens::volumeRow), "Sound effects: 10 %");
    EXPECT_EQ(kept().volume, 10);
}

TEST_F(SettingsScreenTest, TheMusicStepsLikeTheEffectsOnItsOwnRowAndIsKept) {
    EXPECT_EQ(rows.current().music, Settings::defaultMusic);
    EXPECT_EQ(rowText(Screens::musicRow), "Music: 60 %");
    const struct {
        MenuKeys::Command command;
        SettingsScreen::Outcome outcome;
        int music;
    } steps[] = {
        {MenuKeys::Less, SettingsScreen::LayOutAgain, 50},
        {MenuKeys::More, SettingsScreen::LayOutAgain, 60},
        {MenuKeys::More, SettingsScreen::LayOutAgain, 70},
        {MenuKeys::Activate, SettingsScreen::LayOutAgain, 80},
    };
    for (const auto& step : steps) {
        EXPECT_EQ(command(Screens::musicRow, step.command), step.outcome) << step.music;
        EXPECT_EQ(rows.current().music, step.music);
    }
    for (int i = 0; i < 3; i++) {
        command(Screens::musicRow, MenuKeys::More);
    }
    EXPECT_EQ(command(Screens::musicRow, MenuKeys::More), SettingsScreen::Unchanged);
    EXPECT_EQ(rows.current().music, 100);
    EXPECT_EQ(command(Screens::musicRow, MenuKeys::Activate), SettingsScreen::LayOutAgain);
    EXPECT_EQ(rows.current().music, 0) << "round to silent";
    EXPECT_EQ(rowText(Screens::musicRow), "Music: 0 %");
    EXPECT_EQ(kept().music, 0);
    // The effects' volume is a row of its own.
    EXPECT_EQ(rows.current().volume, Settings().volume);
}

TEST_F(SettingsScreenTest, TheMobsStepByFiveFromTenToFiftyAndAreKept) {
    const struct {
        MenuKeys::Command command;
        SettingsScreen::Outcome outcome;
        int mobs;
    } steps[] = {
        {MenuKeys::More, SettingsScreen::Unchanged, 50}, // all of them already
        {MenuKeys::Less, SettingsScreen::LayOutAgain, 45},
        {MenuKeys::More, SettingsScreen::LayOutAgain, 50},
        {MenuKeys::Activate, SettingsScreen::LayOutAgain, 10}, // round to the fewest
        {MenuKeys::Less, SettingsScreen::Unchanged, 10},
        {MenuKeys::Activate, SettingsScreen::LayOutAgain, 15},
    };
    // Again one running sequence: 50, 45, 50, 10, 10, 15. Enter at 50 goes round to 10, while Less
    // at 10 stays there.
    for (const auto& step : steps) {
        EXPECT_EQ(command(Screens::mobsRow, step.command), step.outcome) << step.mobs;
        EXPECT_EQ(rows.current().mobs, step.mobs);
    }
    EXPECT_EQ(rowText(Screens::mobsRow), "Mobs: 15");
    EXPECT_EQ(kept().mobs, 15);
}

TEST_F(SettingsScreenTest, TheAimRowSwitchesBetweenKeysAndMouseAndIsKept) {
    const struct {
        MenuKeys::Command command;
        MouseAim::Mode aim;
    } steps[] = {
        {MenuKeys::More, MouseAim::Mouse},
        {MenuKeys::Less, MouseAim::Keys},
        {MenuKeys::Activate, MouseAim::Mouse},
    };
    for (const auto& step : steps) {
        EXPECT_EQ(command(Screens::aimRow, step.command), SettingsScreen::LayOutAgain);
        EXPECT_EQ(rows.current().aim, step.aim);
        EXPECT_EQ(kept().aim, step.aim);
    }
    EXPECT_EQ(rowText(Screens::aimRow), "Aim: mouse");
}

TEST_F(SettingsScreenTest, TheScaleRowGoesFromAutomaticToFourTimesAndIsKept) {
    const struct {
        MenuKeys::Command command;
        SettingsScreen::Outcome outcome;
        int scale;
    } steps[] = {
        {MenuKeys::Less, SettingsScreen::Unchanged, View::automaticScale}, // the first already
        {MenuKeys::More, SettingsScreen::LayOutAgain, 1},
        {MenuKeys::Activate, SettingsScreen::LayOutAgain, 2},
        {MenuKeys::More, SettingsScreen::LayOutAgain, 3},
        {MenuKeys::More, SettingsScreen::LayOutAgain, 4},
        {MenuKeys::More, SettingsScreen::Unchanged, 4},                          // the largest
        {MenuKeys::Activate, SettingsScreen::LayOutAgain, View::automaticScale}, // round
        {MenuKeys::Activate, SettingsScreen::LayOutAgain, 1},
    };
    for (const auto& step : steps) {
        // Automatic comes before 1 in the row's order, so Less has nowhere to go from it and Enter
        // at 4 comes back to it.
        EXPECT_EQ(command(Screens::scaleRow, step.command), step.outcome) << step.scale;
        EXPECT_EQ(rows.current().scale, step.scale);
    }
    EXPECT_EQ(rowText(Screens::scaleRow), "Scale: 1\u00d7");
    EXPECT_EQ(kept().scale, 1);
}

// At 1920 x 1080 a scale of 3 would show a view of 640 x 360: the row offers no more than 2
// (960 x 540), and goes round from there.
// Under --mute, --mobs, --scale or a display mode from the command line, the rows show the value
// in effect and say where it comes from; changing a held row lets go of the hold.
TEST_F(SettingsScreenTest, RowsShowWhatTheCommandLineHoldsForThisRun) {
    rows.runHolds().muted = true;
    rows.runHolds().mobs = 10;
    rows.runHolds().scale = 1;
    rows.runHolds().display = true;
    EXPECT_EQ(rowText(Screens::volumeRow), "Sound effects: 100 % (muted by --mute this run)");
    EXPECT_EQ(rowText(Screens::mobsRow), "Mobs: 10 (--mobs this run)");
    EXPECT_EQ(rowText(Screens::scaleRow), "Scale: 1\u00d7 (--scale this run)");
    EXPECT_EQ(rowText(Screens::musicRow), "Music: 60 % (muted by --mute this run)");
    EXPECT_EQ(rows.screen(1, DisplayMode::Window).buttons[2].text,
              "Display: framed window (command line, this run)");
    EXPECT_EQ(rows.mobsInEffect(), 10);
    EXPECT_EQ(rows.scaleInEffect(), 1);
    // A step goes from the value in effect, which is then the player's own, and kept.
    EXPECT_EQ(command(Screens::mobsRow, MenuKeys::More), SettingsScreen::LayOutAgain);
    EXPECT_EQ(rowText(Screens::mobsRow), "Mobs: 15");
    EXPECT_EQ(rows.mobsInEffect(), 15);
    EXPECT_EQ(kept().mobs, 15);
    EXPECT_EQ(command(Screens::scaleRow, MenuKeys::More), SettingsScreen::LayOutAgain);
    EXPECT_EQ(rowText(Screens::scaleRow), "Scale: 2\u00d7");
    // The mute holds for the run: the volume changes for the next one.
    EXPECT_EQ(command(Screens::volumeRow, MenuKeys::Less), SettingsScreen::LayOutAgain);
    EXPECT_EQ(rowText(Screens::volumeRow), "Sound effects: 90 % (muted by --mute this run)");
}

TEST_F(SettingsScreenTest, TheEffectsRowShowsTheCommandLinesModeUntilItIsStepped) {
    rows.runHolds().effectsGiven = true;
    rows.runHolds().effects = EffectsMode::Off;
    EXPECT_EQ(rowText(Screens::effectsRow), "Effects: off (--effects this run)");
    EXPECT_EQ(rows.effectsInEffect(), EffectsMode::Off);
    // A step goes from the mode in effect, which is then the player's own, and kept.
    EXPECT_EQ(command(Screens::effectsRow, MenuKeys::More), SettingsScreen::LayOutAgain);
    EXPECT_EQ(rowText(Screens::effectsRow), "Effects: full");
    EXPECT_EQ(kept().effects, EffectsMode::Full);
}

TEST_F(SettingsScreenTest, TheMusicRowShowsTheCommandLinesVolumeUntilItIsStepped) {
    rows.runHolds().music = 30;
    EXPECT_EQ(rowText(Screens::musicRow), "Music: 30 % (--music-volume this run)");
    // A step goes from the volume in effect, which is then the player's own, and kept.
    EXPECT_EQ(command(Screens::musicRow, MenuKeys::More), SettingsScreen::LayOutAgain);
    EXPECT_EQ(rowText(Screens::musicRow), "Music: 40 %");
    EXPECT_EQ(kept().music, 40);
}

TEST_F(SettingsScreenTest, TheScaleRowOffersOnlyScalesWhoseViewIsLargeEnough) {
    EXPECT_EQ(View::largestOffered(1920, 1080), 2);
    EXPECT_EQ(View::largestOffered(1919, 1080), 1);
    EXPECT_EQ(View::largestOffered(3840, 2160), 4);
    EXPECT_EQ(View::largestOffered(7680, 4320), View::largestScale);
    EXPECT_EQ(View::largestOffered(320, 240), 1);
    rows.offerScalesFor(1920, 1080);
    const struct {
        MenuKeys::Command command;
        SettingsScreen::Outcome outcome;
        int scale;
    } steps[] = {
        {MenuKeys::More, SettingsScreen::LayOutAgain, 1},
        {MenuKeys::More, SettingsScreen::LayOutAgain, 2},
        {MenuKeys::More, SettingsScreen::Unchanged, 2}, // 3x is not offered
        {MenuKeys::Activate, SettingsScreen::LayOutAgain, View::automaticScale},
    };
    for (const auto& step : steps) {
        EXPECT_EQ(command(Screens::scaleRow, step.command), step.outcome) << step.scale;
        EXPECT_EQ(rows.current().scale, step.scale);
    }
}

TEST_F(SettingsScreenTest, TheEffectsRowGoesRoundFullCalmAndOffAndIsKept) {
    EXPECT_EQ(rowText(Screens::effectsRow), "Effects: full");
    const struct {
        MenuKeys::Command command;
        EffectsMode effects;
        const char* text;
    } steps[] = {
        {MenuKeys::More, EffectsMode::Calm, "Effects: calm"},
        {MenuKeys::Activate, EffectsMode::Off, "Effects: off"},
        {MenuKeys::More, EffectsMode::Full, "Effects: full"}, // round
        {MenuKeys::Less, EffectsMode::Off, "Effects: off"},   // round the other way
        {MenuKeys::Less, EffectsMode::Calm, "Effects: calm"},
    };
    for (const auto& step : steps) {
        EXPECT_EQ(command(Screens::effectsRow, step.command), SettingsScreen::LayOutAgain);
        EXPECT_EQ(rows.current().effects, step.effects) << step.text;
        EXPECT_EQ(rowText(Screens::effectsRow), step.text);
        EXPECT_EQ(kept().effects, step.effects) << "saved at once";
    }
}

TEST_F(SettingsScreenTest, TheDisplayRowGoesRoundTheModesAndSaysWhenEachApplies) {
    const struct {
        MenuKeys::Command command;
        const char* text;
    } steps[] = {
        // From the mode in effect, full screen, whatever the settings say.
        {MenuKeys::More, "Display: desktop-sized window - at the next start"},
        {MenuKeys::More, "Display: framed window - at the next start"},
        {MenuKeys::More, "Display: full screen - applied now"},
        {MenuKeys::Less, "Display: framed window - at the next start"},
        {MenuKeys::More, "Display: full screen - applied now"},
    };
    for (const auto& step : steps) {
        EXPECT_EQ(command(Screens::displayRow, step.command), SettingsScreen::LayOutAgain);
        EXPECT_EQ(rowText(Screens::displayRow), step.text);
    }
    EXPECT_EQ(kept().display, DisplayMode::FullScreen);
    EXPECT_FALSE(mode.takeNewSize()) << "a window made full screen never changes its size";
    // Before any change the row shows the mode in effect, not the saved one.
    SettingsScreen fresh;
    fresh.adopt(SettingsFile(path), Settings(), sound);
    EXPECT_EQ(fresh.screen(1, DisplayMode::FullScreen).buttons[2].text, "Display: full screen");
}

TEST_F(SettingsScreenTest, AKeyRowWaitsForAKeyPassesOverTheGamesOwnAndSwapsAKeyInUse) {
    // A key row's code is the first key row's plus the action's number, so one expression reaches
    // the row of any action.
    EXPECT_EQ(command(Screens::firstKeyRow + KeyMap::WalkRight, MenuKeys::More),
              SettingsScreen::Unchanged)
        << "only Enter or a click starts a rebinding";
    EXPECT_EQ(command(Screens::firstKeyRow + KeyMap::WalkRight, MenuKeys::Activate),
              SettingsScreen::LayOutAgain);
    ASSERT_TRUE(rows.rebinding());
    EXPECT_EQ(rowText(Screens::firstKeyRow + KeyMap::WalkRight),
              "Walk right: press a key or a pad button (Esc cancels)");
    EXPECT_EQ(press(ALLEGRO_KEY_F11), SettingsScreen::Unchanged) << "F11 switches full screen";
    EXPECT_EQ(rows.takeRebinding(KeyMap::noButton, keyboardWith({ALLEGRO_KEY_L}),
                                 keyboardWith({ALLEGRO_KEY_L})),
              SettingsScreen::Unchanged)
        << "a key held since before the row asked";
    // Neither refused key ended the wait, so the same rebinding can still take W below.
    EXPECT_TRUE(rows.rebinding());
    // W belongs to walk up at this point and D to walk right. Binding W to walk right hands D to
    // walk up, so no action is left without a key.
    EXPECT_EQ(press(ALLEGRO_KEY_W), SettingsScreen::LayOutAgain);
    EXPECT_FALSE(rows.rebinding());
    EXPECT_EQ(rows.keys().key(KeyMap::WalkRight), ALLEGRO_KEY_W);
    EXPECT_EQ(rows.keys().key(KeyMap::WalkUp), ALLEGRO_KEY_D) << "walk up took the old key";
    // Compares the whole map, so both halves of the swap must have reached the file.
    EXPECT_EQ(kept().keys, rows.keys());
}

TEST_F(SettingsScreenTest, EscapeCancelsARebindingAndAPadButtonBindsOne) {
    command(Screens::firstKeyRow + KeyMap::Sprint, MenuKeys::Activate);
    EXPECT_EQ(press(ALLEGRO_KEY_ESCAPE), SettingsScreen::Cancelled);
    EXPECT_FALSE(rows.rebinding());
    EXPECT_TRUE(rows.keys().isDefault());

    command(Screens::firstKeyRow + KeyMap::Sprint, MenuKeys::Activate);
    // Button 2 and Q arrive in one call. Only the button is bound, and the sprint key checked
    // below keeps its default.
    EXPECT_EQ(rows.takeRebinding(2, keyboardWith({ALLEGRO_KEY_Q}), keyboardWith({})),
              SettingsScreen::LayOutAgain)
        << "the pad's button comes before a key of the same frame";
    EXPECT_EQ(rows.keys().button(KeyMap::Sprint), 2);
    EXPECT_EQ(rows.keys().key(KeyMap::Sprint), KeyMap::defaultKey(KeyMap::Sprint));
    EXPECT_EQ(kept().keys.button(KeyMap::Sprint), 2);
}

TEST_F(SettingsScreenTest, RestoreDefaultsPutsBackTheKeysAndLeavesTheVolume) {
    // Moves the volume from 100 to 90, so that a restore which also reset it would show.
    command(Screens::volumeRow, MenuKeys::Less);
    command(Screens::firstKeyRow + KeyMap::FireUp, MenuKeys::Activate);
    press(ALLEGRO_KEY_I);
    // Without a changed key first, the checks after the restore would pass even if it did nothing.
    ASSERT_FALSE(rows.keys().isDefault());
    EXPECT_EQ(command(Screens::restoreRow, MenuKeys::Less), SettingsScreen::Unchanged);
    EXPECT_EQ(command(Screens::restoreRow, MenuKeys::Activate), SettingsScreen::LayOutAgain);
    EXPECT_TRUE(rows.keys().isDefault());
    EXPECT_EQ(rows.current().volume, 90);
    EXPECT_TRUE(kept().keys.isDefault());
}

TEST(WindowMode, OnlyFullScreenAndTheModeTheWindowWasMadeInApplyAtOnce) {
    // The answers that need no display: a window made in full screen stays so, and a mode
    // other than full screen or the window's own waits for the next start.
    WindowMode fullScreen(DisplayMode::FullScreen);
    EXPECT_TRUE(fullScreen.apply(nullptr, DisplayMode::FullScreen));
    EXPECT_FALSE(fullScreen.apply(nullptr, DisplayMode::Window));
    EXPECT_FALSE(fullScreen.apply(nullptr, DisplayMode::Desktop));
    WindowMode framed(DisplayMode::Window);
    EXPECT_FALSE(framed.apply(nullptr, DisplayMode::Desktop));
    WindowMode desktop(DisplayMode::Desktop);
    EXPECT_FALSE(desktop.apply(nullptr, DisplayMode::Window));
    // The refused modes must leave no new size waiting either, just like the accepted full screen.
    EXPECT_FALSE(fullScreen.takeNewSize() || framed.takeNewSize() || desktop.takeNewSize());
}

} // namespace
