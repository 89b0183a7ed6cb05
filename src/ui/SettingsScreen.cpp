#include "ui/SettingsScreen.h"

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
        if (!stepVolume(settings.music, command)) {
            return Unchanged;
        }
        // The music playing is heard at the new volume at once.
        sound.music().setVolume(settings.music);
    } else if (row == Screens::mobsRow) {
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
        int scale = settings.scale + step;
        if (command == MenuKeys::Activate && scale > View::largestScale) {
            scale = View::automaticScale;
        }
        if (!View::validChoice(scale)) {
            return Unchanged;
        }
        settings.scale = scale;
    } else if (row == Screens::displayRow) {
        const DisplayMode order[] = {DisplayMode::Desktop, DisplayMode::Window,
                                     DisplayMode::FullScreen};
        int at = 0;
        while (order[at] != settings.display) {
            at++;
        }
        settings.display = order[(at + step + 3) % 3];
        displayNote = mode.apply(display, settings.display) ? "applied now" : "at the next start";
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

SettingsScreen::Outcome SettingsScreen::finishRebinding(Outcome outcome) {
    rebindingAction = -1;
    save();
    return outcome;
}

void SettingsScreen::save() {
    std::string message;
    file.save(settings, message);
    ErrorLine::printAny(message);
}
