#pragma once

#include "app/KeyMap.h"

// What the player chose on the Settings screen, kept between runs by SettingsFile.
struct Settings {
    // How the game shows itself; the codes are App's display modes.
    enum Display { Window = 0, FullScreen = 1, Desktop = 3 };

    static const int volumeStep = 10;
    static const int loudest = 100;

    // The sound effects' volume in percent, 0 (silent) to 100 in steps of volumeStep.
    int volume = loudest;
    Display display = Desktop;
    KeyMap keys;

    static bool validVolume(int volume) {
        return volume >= 0 && volume <= loudest && volume % volumeStep == 0;
    }
    bool operator==(const Settings& other) const {
        return volume == other.volume && display == other.display && keys == other.keys;
    }
};
