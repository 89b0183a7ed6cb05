#include "ui/SettingsScreen.h"

#include <algorithm>

#include "input/KeyBits.h"
#include "platform/ErrorLine.h"

namespace {

// A volume one step up or down: Enter and a click go round; Left and Right stop at the ends
// (false).
bool stepVolume(int& volume, MenuKeys::Command command) {
    const int steps = Settings::loudest / Settings::volumeStep + 1;
    int next = volume + (command == MenuKeys::Less ? -1 : 1) * Settings::volumeStep;
    if (command == MenuKeys::Activate) {
        next = (next / Settings::volumeStep % steps) * Settings::volumeStep;
    }
    if (next < 0 || next > Settings::loudest) {
        return false;
    }
    volume = next;
    return true;
}

} // namespace

void SettingsScreen::adopt(const SettingsFile& sFile, const Settings& chosen, Sound& sound) {
    file = sFile;
    settings = chosen;
    sound.setVolume(chosen.volume);
    sound.music().setVolume(chosen.music);
}

int SettingsScreen::scaleInEffect() const {
    return holds.scale >= 0 ? holds.scale : std::min(settings.scale, largestScale);
}

Screen SettingsScreen::screen(int automaticScale, DisplayMode shownMode) const {
    Settings shown = settings;
    shown.mobs = mobsInEffect();
    shown.scale = scaleInEffect();
    shown.music = holds.music >= 0 ? holds.music : settings.music;
    shown.effects = effectsInEffect();
    shown.aim = aimInEffect();
    // The mode in effect, unless the last change waits for the next start.
    shown.display = displayNote.empty() ? shownMode : settings.display;
    Screen made = Screens::settings(shown, displayNote, rebindingAction, automaticScale);
    for (ScreenButton& row : made.buttons) {
        if ((row.code == Screens::volumeRow || row.code == Screens::musicRow) && holds.muted) {
            row.text += " (muted by --mute this run)";
        } else if (row.code == Screens::musicRow && holds.music >= 0) {
            row.text += " (--music-volume this run)";
        } else if (row.code == Screens::mobsRow && holds.mobs > 0) {
            row.text += " (--mobs this run)";
        } else if (row.code == Screens::effectsRow && holds.effectsGiven) {
            row.text += " (--effects this run)";
        } else if (row.code == Screens::scaleRow && holds.scale >= 0) {
            row.text += " (--scale this run)";
        } else if (row.code == Screens::aimRow && holds.aimHeld) {
            row.text += " (--aim this run)";
        } else if (row.code == Screens::displayRow && holds.display && displayNote.empty()) {
            row.text += " (command line, this run)";
        }
    }
    return made;
}

SettingsScreen::Outcome SettingsScreen::change(int row, MenuKeys::Command command, Sound& sound,
                                               WindowMode& mode, ALLEGRO_DISPLAY* display) {
    const int step = command == MenuKeys::Less ? -1 : 1;
    if (row == Screens::volumeRow) {
        if (!stepVolume(settings.volume, command)) {
            return Unchanged;
        }
        sound.setVolume(settings.volume);
        // Heard at once, at the new volume.
        sound.play(Sound::MenuClick);
    } else if (row == Screens::musicRow) {
        // From the volume in effect; the command line's hold ends.
        if (holds.music >= 0) {
            settings.music = holds.music;
            holds.music = -1;
        }
        if (!stepVolume(settings.music, command)) {
            return Unchanged;
        }
        // The music playing is heard at the new volume at once.
        sound.music().setVolume(settings.music);
    } else if (row == Screens::mobsRow) {
        // From the number in effect; the command line's hold ends.
        settings.mobs = mobsInEffect();
        holds.mobs = 0;
        // As the volume: Enter and a click go round, Left and Right stop at the ends.
        int mobs = settings.mobs + step * Settings::mobsStep;
        if (command == MenuKeys::Activate && mobs > Settings::mostMobs) {
            mobs = Settings::fewestMobs;
        }
        if (mobs < Settings::fewestMobs || mobs > Settings::mostMobs) {
            return Unchanged;
        }
        settings.mobs = mobs;
    } else if (row == Screens::scaleRow) {
        // Automatic, then 1x to the largest; as the volume, Enter and a click go round.
        // Automatic, then 1x to the largest the screen offers, from the scale in effect.
        int scale = std::min(scaleInEffect(), largestScale) + step;
        holds.scale = -1;
        if (command == MenuKeys::Activate && scale > largestScale) {
            scale = View::automaticScale;
        }
        if (!View::validChoice(scale) || scale > largestScale) {
            return Unchanged;
        }
        settings.scale = scale;
    } else if (row == Screens::effectsRow) {
        // From the mode in effect; the command line's hold ends. Full, calm, off, and round
        // again either way.
        settings.effects = effectsInEffect();
        holds.effectsGiven = false;
        const EffectsMode order[] = {EffectsMode::Full, EffectsMode::Calm, EffectsMode::Off};
        int at = 0;
        while (order[at] != settings.effects) {
            at++;
        }
        settings.effects = order[(at + step + 3) % 3];
    } else if (row == Screens::displayRow) {
        const DisplayMode order[] = {DisplayMode::Desktop, DisplayMode::Window,
                                     DisplayMode::FullScreen};
        // From the mode shown: in effect, or the one chosen for the next start.
        const DisplayMode from = displayNote.empty() ? mode.current() : settings.display;
        int at = 0;
        while (order[at] != from) {
            at++;
        }
        holds.display = false;
        settings.display = order[(at + step + 3) % 3];
        displayNote = mode.apply(display, settings.display) ? "applied now" : "at the next start";
    } else if (row == Screens::aimRow) {
        // Two choices: every command flips between them, from the one in effect; the command
        // line's hold ends.
        settings.aim = aimInEffect() == MouseAim::Keys ? MouseAim::Mouse : MouseAim::Keys;
        holds.aimHeld = false;
    } else if (row == Screens::restoreRow && command == MenuKeys::Activate) {
        // The keys' defaults: the volume and the display have their own rows.
        settings.keys.restoreDefaults();
    } else if (row >= Screens::firstKeyRow && row < Screens::firstKeyRow + KeyMap::ActionCount &&
               command == MenuKeys::Activate) {
        rebindingAction = row - Screens::firstKeyRow;
        return LayOutAgain;
    } else {
        return Unchanged;
    }
    save();
    return LayOutAgain;
}

SettingsScreen::Outcome SettingsScreen::takeRebinding(int padButton,
                                                      const ALLEGRO_KEYBOARD_STATE& now,
                                                      const ALLEGRO_KEYBOARD_STATE& before) {
    const KeyMap::Action action = KeyMap::Action(rebindingAction);
    if (padButton != KeyMap::noButton) {
        settings.keys.bindButton(action, padButton);
        return finishRebinding(LayOutAgain);
    }
    for (int key = 1; key < ALLEGRO_KEY_MAX; key++) {
        if (!KeyBits::pressedAnew(now, before, key)) {
            continue;
        }
        if (key == ALLEGRO_KEY_ESCAPE) {
            return finishRebinding(Cancelled);
        }
        if (settings.keys.bind(action, key)) {
            return finishRebinding(LayOutAgain);
        }
        // A key the game keeps for itself.
    }
    return Unchanged;
}

// Each end of a rebinding passes here: -1 means no row asks for a key any more, and a cancelled
// one saves the settings as they stood.
SettingsScreen::Outcome SettingsScreen::finishRebinding(Outcome outcome) {
    rebindingAction = -1;
    save();
    return outcome;
}

void SettingsScreen::save() {
    std::string message;
    // The outcome does not depend on the write: whatever the message says, the settings in memory
    // stay as chosen.
    file.save(settings, message);
    ErrorLine::printAny(message);
}
