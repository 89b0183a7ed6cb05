#pragma once

#include "input/KeyMap.h"
#include "input/MouseAim.h"
#include "platform/DisplayMode.h"
#include "world/EffectsMode.h"
#include "world/Population.h"
#include "world/View.h"

// What the player chose on the Settings screen, kept between runs by SettingsFile.
struct Settings {
    static const int volumeStep = 10;
    static const int loudest = 100;
    // A game's number of mobs: fewestMobs to mostMobs in steps of mobsStep.
    static const int fewestMobs = 10;
    static const int mostMobs = Population::mostMobs;
    static const int mobsStep = 5;

    static constexpr int defaultMusic = 60;

    // The sound effects' volume in percent, 0 (silent) to 100 in steps of volumeStep.
    int volume = loudest;
    // The music's volume, the same way.
    int music = defaultMusic;
    DisplayMode display = DisplayMode::Desktop;
    // The game's picture drawn this many times its size: View::automaticScale (the screen
    // chooses) or 1 to View::largestScale.
    int scale = View::automaticScale;
    int mobs = mostMobs;
    // Whether the mouse aims in a game, beside the keys.
    MouseAim::Mode aim = MouseAim::Keys;
    // How much of a game's feedback is drawn: every effect, calm ones, or none.
    EffectsMode effects = EffectsMode::Full;
    KeyMap keys;

    static bool validVolume(int volume) {
        return volume >= 0 && volume <= loudest && volume % volumeStep == 0;
    }
    static bool validMobs(int mobs) {
        return mobs >= fewestMobs && mobs <= mostMobs && mobs % mobsStep == 0;
    }
    // A scale chosen by hand; "auto" is read apart.
    static bool validScale(int scale) { return scale >= 1 && scale <= View::largestScale; }
    bool operator==(const Settings& other) const {
        return volume == other.volume && music == other.music && display == other.display &&
               scale == other.scale && mobs == other.mobs && effects == other.effects &&
               aim == other.aim && keys == other.keys;
    }
};
