#pragma once

// How much of a game's feedback is drawn. Full: every effect. Calm: no shake and nothing that
// flashes over the whole screen, for players sensitive to flashing; hits and falls still show
// on the actors. Off: none, every frame drawn as without effects (the HUD panel stays).
enum class EffectsMode { Full, Calm, Off };

// The mode's name in the settings file, on the command line and on the Settings screen.
inline const char* effectsModeName(EffectsMode mode) {
    return mode == EffectsMode::Full ? "full" : mode == EffectsMode::Calm ? "calm" : "off";
}
