#pragma once

#include <string>

#include <allegro5/allegro.h>

#include "assets/Sound.h"
#include "input/MenuKeys.h"
#include "platform/WindowMode.h"
#include "store/Settings.h"
#include "store/SettingsFile.h"
#include "ui/Screens.h"

// The Settings screen's behaviour: the settings in use and the file that keeps them, the row
// waiting for a key, and the note under the display row. A row's command changes a setting,
// which applies at once (the volume to the sound, the display mode to the window) and is
// saved; the caller learns whether the screen must be laid out again.
class SettingsScreen {
  public:
    // What became of a command or of a frame's keys while a row waits for one.
    enum Outcome {
        Unchanged,
        // The screen shows something new.
        LayOutAgain,
        // Escape cancelled the rebinding: the screen shows the row again, and Escape must not
        // also leave the screen.
        Cancelled
    };

    // What the command line holds for this run over the saved settings: the rows show the
    // value in effect and say so. Changing a held row lets go of it (the row's change applies
    // and is saved); the mute holds for the whole run.
    struct RunHolds {
        bool muted = false;
        int mobs = 0;   // 0: the settings' number
        int music = -1; // -1: the settings' music volume
        int scale = -1; // -1: the settings' scale
        bool display = false;
        bool effectsGiven = false;
        EffectsMode effects = EffectsMode::Full;
        // --aim, while aimHeld.
        bool aimHeld = false;
        MouseAim::Mode aim = MouseAim::Keys;
    };

    SettingsScreen() = default;
    RunHolds& runHolds() { return holds; }
    // The number of mobs and the view scale in effect: the command line's while it holds them,
    // else the settings' (a scale the screen does not offer cut to the largest it does).
    int mobsInEffect() const { return holds.mobs > 0 ? holds.mobs : settings.mobs; }
    EffectsMode effectsInEffect() const {
        return holds.effectsGiven ? holds.effects : settings.effects;
    }
    int scaleInEffect() const;
    MouseAim::Mode aimInEffect() const { return holds.aimHeld ? holds.aim : settings.aim; }
    // The settings chosen at start-up and the file they came from; the volume applies to the
    // sound at once.
    void adopt(const SettingsFile& sFile, const Settings& chosen, Sound& sound);

    const Settings& current() const { return settings; }
    const KeyMap& keys() const { return settings.keys; }
    // Whether a row waits for a key or a pad button.
    bool rebinding() const { return rebindingAction >= 0; }
    // The screen as the buttons show it now, on a screen whose automatic view scale is this,
    // in a window whose mode is shownMode now: the values in effect.
    Screen screen(int automaticScale = 1, DisplayMode shownMode = DisplayMode::Desktop) const;

    // The Scale row offers no scale beyond View::largestOffered for a screen of this size.
    void offerScalesFor(int screenWidth, int screenHeight) {
        largestScale = View::largestOffered(screenWidth, screenHeight);
    }
    // A command on the row of the given code (a button code of the screen).
    Outcome change(int row, MenuKeys::Command command, Sound& sound, WindowMode& mode,
                   ALLEGRO_DISPLAY* display);
    // The row waiting for a key takes the first pad button pressed anew in this frame
    // (padButton, KeyMap::noButton for none), else the first key down now and not before;
    // Escape cancels, keys the game keeps for itself are passed over.
    Outcome takeRebinding(int padButton, const ALLEGRO_KEYBOARD_STATE& now,
                          const ALLEGRO_KEYBOARD_STATE& before);

  private:
    // The rebinding is over: the settings are saved and the screen shows them.
    Outcome finishRebinding(Outcome outcome);
    // The settings in use are written; the first failure is said once.
    void save();

    Settings settings;
    SettingsFile file{""};
    // The action whose key the screen waits for; -1 for none.
    int rebindingAction = -1;
    // Under the display row: when its last change applies.
    std::string displayNote;
    int largestScale = View::largestScale;
    RunHolds holds;
};
