/*
 * Translates the player's settings to and from an Allegro configuration and decides what happens
 * when the file on disk is damaged or cannot be written. Loading starts from default settings,
 * lets a reader for each setting replace a default only with a valid value, and gathers the first
 * problem in one string. An empty problem means the file was fully understood; otherwise the file
 * is moved aside and the settings in use are saved in its place. Two flags carry over from load to
 * later saves: one blocks overwriting a damaged file that could not be moved, the other keeps a
 * repeated failure from being told again.
 */
#include "store/SettingsFile.h"

#include <cstring>

#include "platform/ErrorLine.h"
#include "store/KeptFile.h"
#include "store/NumberText.h"
#include "store/XdgPath.h"

namespace {

// The readers, the writer and the check for unknown entries share these section names. Changing
// one makes the entries of files already saved unknown, so such a file would load as damaged.
const char* const soundSection = "sound";
const char* const displaySection = "display";
const char* const gameSection = "game";
const char* const keysSection = "keys";
const char* const padSection = "pad";
const char* const controlsSection = "controls";
const char* const noButtonName = "none";
// The view scale's value when the screen chooses it.
const char* const automaticScaleName = "auto";

struct DisplayName {
    DisplayMode display;
    const char* name;
};
// One table serves both directions: readDisplay looks up the name and toConfig looks up the mode.
// A mode without a row here would be saved with no "mode" entry and come back as the default.
const DisplayName displayNames[] = {{DisplayMode::Desktop, "desktop"},
                                    {DisplayMode::Window, "window"},
                                    {DisplayMode::FullScreen, "fullscreen"}};

// The first problem is the one the line names.
void note(std::string& problem, const std::string& found) {
    if (problem.empty()) {
        problem = found;
    }
}

// Must accept each section and key that toConfig writes. A setting added there but not here would
// make the game's own saved file load as damaged.
bool known(const char* section, const char* key) {
    if (strcmp(section, soundSection) == 0) {
        return strcmp(key, "volume") == 0 || strcmp(key, "music") == 0;
    }
    if (strcmp(section, displaySection) == 0) {
        return strcmp(key, "mode") == 0 || strcmp(key, "scale") == 0 || strcmp(key, "effects") == 0;
    }
    if (strcmp(section, gameSection) == 0) {
        return strcmp(key, "mobs") == 0;
    }
    if (strcmp(section, controlsSection) == 0) {
        return strcmp(key, "aim") == 0;
    }
    if (strcmp(section, keysSection) == 0 || strcmp(section, padSection) == 0) {
        // Both sections use the same action names, taken from KeyMap, so a new action is accepted
        // here without another entry in a list.
        for (int action = 0; action < KeyMap::ActionCount; action++) {
            if (strcmp(key, KeyMap::settingName(KeyMap::Action(action))) == 0) {
                return true;
            }
        }
    }
    // A section not named above ends here, so each key in it counts as unknown.
    return false;
}

// Every entry of the file is one the game writes.
void findUnknownEntries(const ALLEGRO_CONFIG* config, std::string& problem) {
    ALLEGRO_CONFIG_SECTION* sectionIterator = nullptr;
    for (const char* section = al_get_first_config_section(config, &sectionIterator); section;
         section = al_get_next_config_section(&sectionIterator)) {
        ALLEGRO_CONFIG_ENTRY* entryIterator = nullptr;
        for (const char* key = al_get_first_config_entry(config, section, &entryIterator); key;
             key = al_get_next_config_entry(&entryIterator)) {
            // An unknown entry counts as damage because the next save rebuilds the file from
            // Settings alone and would drop it; reporting it makes load keep the old file aside
            // first. Only entries are tested, so a section without entries passes.
            if (!known(section, key)) {
                note(problem, "unknown entry " + ErrorLine::quote(key));
            }
        }
    }
}

// A whole number of the settings: kept in setting when the entry is there and valid, named in
// problem (as what) when it is there and is not.
void readNumber(const ALLEGRO_CONFIG* config, const char* section, const char* key, int largest,
                bool (*valid)(int), const char* what, int& setting, std::string& problem) {
    const char* value = al_get_config_value(config, section, key);
    if (!value) {
        return;
    }
    unsigned long long number = 0;
    // The parse limit keeps the number within int before the cast, then valid applies the finer
    // rule. A volume of 55 is within the limit of 100 but fails the step of 10 (55 % 10 is 5), so
    // the setting keeps its default and the text is named in problem.
    if (NumberText::parse(value, (unsigned long long)largest, number) && valid((int)number)) {
        setting = (int)number;
    } else {
        note(problem, std::string(what) + " " + ErrorLine::quote(value));
    }
}

void readDisplay(const ALLEGRO_CONFIG* config, Settings& settings, std::string& problem) {
    const char* value = al_get_config_value(config, displaySection, "mode");
    if (!value) {
        return;
    }
    for (const DisplayName& entry : displayNames) {
        if (strcmp(value, entry.name) == 0) {
            settings.display = entry.display;
            return;
        }
    }
    note(problem, "display mode " + ErrorLine::quote(value));
}

// "auto", or a whole scale from 1 to View::largestScale; anything else leaves it automatic.
void readScale(const ALLEGRO_CONFIG* config, Settings& settings, std::string& problem) {
    const char* value = al_get_config_value(config, displaySection, "scale");
    // A missing value and "auto" need no work, since the settings passed in already hold the
    // automatic scale. A number goes through readNumber, where 0 is refused because validScale
    // starts at 1.
    if (value && strcmp(value, automaticScaleName) != 0) {
        readNumber(config, displaySection, "scale", View::largestScale, Settings::validScale,
                   "view scale", settings.scale, problem);
    }
}

// "keys" or "mouse"; anything else leaves aim by the keys.
void readAim(const ALLEGRO_CONFIG* config, Settings& settings, std::string& problem) {
    const char* value = al_get_config_value(config, controlsSection, "aim");
    if (value && !MouseAim::readMode(value, settings.aim)) {
        note(problem, "aim " + ErrorLine::quote(value));
    }
}

// full, calm or off; anything else leaves every effect on.
void readEffects(const ALLEGRO_CONFIG* config, Settings& settings, std::string& problem) {
    const char* value = al_get_config_value(config, displaySection, "effects");
    if (!value) {
        return;
    }
    // The names come from the function toConfig writes with, so reading and writing cannot
    // disagree. A new mode must join this list, or its saved name would be reported as a problem.
    for (EffectsMode mode : {EffectsMode::Full, EffectsMode::Calm, EffectsMode::Off}) {
        if (strcmp(value, effectsModeName(mode)) == 0) {
            settings.effects = mode;
            return;
        }
    }
    note(problem, "effects " + ErrorLine::quote(value));
}

// Each key is bound as the Settings screen binds it, so two actions never share one; a file
// that asks for that is damaged.
void readKeys(const ALLEGRO_CONFIG* config, Settings& settings, std::string& problem) {
    // What each action should end up with, compared after all the binding with what KeyMap really
    // holds.
    int wanted[KeyMap::ActionCount];
    for (int action = 0; action < KeyMap::ActionCount; action++) {
        const char* name = KeyMap::settingName(KeyMap::Action(action));
        const char* value = al_get_config_value(config, keysSection, name);
        unsigned long long key = 0;
        // An action the file leaves out, or gives a bad key, is expected to keep its default, so a
        // clash with a default is noticed too. If the file gives one action the default key of
        // another and does not mention that other, both want the same key.
        wanted[action] = KeyMap::defaultKey(KeyMap::Action(action));
        if (!value) {
            continue;
        }
        if (NumberText::parse(value, ALLEGRO_KEY_MAX, key) && KeyMap::bindable((int)key)) {
            wanted[action] = (int)key;
            settings.keys.bind(KeyMap::Action(action), (int)key);
        } else {
            note(problem, std::string("key for ") + name + " " + ErrorLine::quote(value));
        }
    }
    // Checked only after the last bind, since a later bind can change an earlier action's key. On
    // a clash the keys stay as the binding left them; they are not put back to the defaults.
    for (int action = 0; action < KeyMap::ActionCount; action++) {
        if (settings.keys.key(KeyMap::Action(action)) != wanted[action]) {
            note(problem, std::string("one key for two actions, ") +
                              KeyMap::settingName(KeyMap::Action(action)) + " and another");
        }
    }
}

// The pad's buttons as the keys: one action a button, "none" for an action without one.
void readPadButtons(const ALLEGRO_CONFIG* config, Settings& settings, std::string& problem) {
    int wanted[KeyMap::ActionCount];
    for (int action = 0; action < KeyMap::ActionCount; action++) {
        const KeyMap::Action which = KeyMap::Action(action);
        const char* value = al_get_config_value(config, padSection, KeyMap::settingName(which));
        unsigned long long button = 0;
        // Starts from the button the settings already hold, so an entry that is missing or
        // unreadable still takes part in the check for clashes.
        wanted[action] = settings.keys.button(which);
        if (!value) {
            continue;
        }
        if (strcmp(value, noButtonName) == 0) {
            wanted[action] = KeyMap::noButton;
        } else if (NumberText::parse(value, KeyMap::buttonCount - 1, button)) {
            wanted[action] = (int)button;
        } else {
            note(problem, std::string("pad button for ") + KeyMap::settingName(which) + " " +
                              ErrorLine::quote(value));
        }
    }
    // Works on a copy taken after readKeys, so it carries the keys just read. It replaces the
    // settings' map only when no two actions want one button.
    KeyMap bound = settings.keys;
    // Clearing all the buttons first keeps the old ones out of the way: two actions that exchange
    // buttons can be bound in any order without meeting a leftover.
    for (int action = 0; action < KeyMap::ActionCount; action++) {
        bound.clearButton(KeyMap::Action(action));
    }
    for (int action = 0; action < KeyMap::ActionCount; action++) {
        if (wanted[action] != KeyMap::noButton) {
            bound.bindButton(KeyMap::Action(action), wanted[action]);
        }
    }
    for (int action = 0; action < KeyMap::ActionCount; action++) {
        if (bound.button(KeyMap::Action(action)) != wanted[action]) {
            note(problem, std::string("one pad button for two actions, ") +
                              KeyMap::settingName(KeyMap::Action(action)) + " and another");
            // Leaves before the copy is stored, so one clash puts the whole pad back to the
            // buttons it had, while the keys read earlier are kept.
            return;
        }
    }
    settings.keys = bound;
}

} // namespace

std::string SettingsFile::locate(const char* xdgConfigHome, const char* home) {
    return XdgPath::gameFile(xdgConfigHome, home, "/.config", "settings.ini");
}

Settings SettingsFile::load(std::string& message) {
    message.clear();
    // Says nothing yet: with no path the defaults are enough to play, and the first save tells the
    // player that settings cannot be kept.
    if (path_.empty()) {
        return Settings();
    }
    // Saves that a kill cut short left their temporaries behind.
    KeptFile::removeStaleTemporaries(path_);
    ALLEGRO_CONFIG* config = nullptr;
    std::string problem;
    const KeptFile::ReadResult result = KeptFile::read(path_, config, problem);
    if (result == KeptFile::Missing) {
        return Settings();
    }
    Settings settings;
    // Words the two cases where there is no configuration to use. When the file was read but held
    // a bad entry, the text is replaced below with the entry's problem.
    std::string what =
        (result == KeptFile::Damaged ? "is damaged (" : "cannot be read (") + problem + ")";
    if (result == KeptFile::Read) {
        // From here the configuration belongs to this function. The settings are plain copies, so
        // it can be destroyed before they are used.
        settings = fromConfig(config, problem);
        al_destroy_config(config);
        if (problem.empty()) {
            return settings;
        }
        what = "is damaged (" + problem + ")";
    }
    message = "settings file " + ErrorLine::quote(path_) + " " + what +
              ", defaults used for what could not be read; ";
    std::string keepProblem;
    // An empty name means the file could not be moved; otherwise it is the name the damaged file
    // now has.
    const std::string kept = KeptFile::keepAside(path_, keepProblem);
    if (kept.empty()) {
        // Writing over it would lose the player's file: each save tries to keep it aside first.
        damagedInPlace = true;
        // The message below already says that settings are not saved, so later saves that fail for
        // the same reason stay silent.
        told = true;
        message += "it could not be kept aside (" + keepProblem + "), so it is left as it is " +
                   "and settings are not saved until it can be";
        return settings;
    }
    message += "the file is kept as " + ErrorLine::quote(kept);
    std::string notSaved;
    // Writes a good file at once, so the next start does not meet the same damage. It needs its
    // own string because save clears the one it is given, which would lose the message built so
    // far.
    if (!save(settings, notSaved)) {
        message += "; " + notSaved; // still one line
    }
    return settings;
}

bool SettingsFile::save(const Settings& settings, std::string& message) {
    message.clear();
    std::string problem = "no absolute HOME or XDG_CONFIG_HOME";
    bool written = false;
    // Tries again to move the damaged file. Once that works the flag drops and this same save goes
    // on to write; until then nothing is written over the player's file.
    if (!path_.empty() && damagedInPlace) {
        std::string keepProblem;
        damagedInPlace = KeptFile::keepAside(path_, keepProblem).empty();
        problem = "the damaged file cannot be kept aside: " + keepProblem;
    }
    if (!path_.empty() && !damagedInPlace) {
        ALLEGRO_CONFIG* config = toConfig(settings);
        // Stays false both when no configuration could be made and when the write fails, so both
        // are told and retried alike.
        written = config && KeptFile::write(path_, config, problem);
        if (config) {
            al_destroy_config(config);
        }
    }
    // A full disk or a folder taken away may come back: every save tries again, and the
    // player hears of it once until one succeeds.
    if (!written && !told) {
        message = "settings not saved: cannot write " +
                  ErrorLine::quote(path_.empty() ? "the settings file" : path_) + " (" + problem +
                  "); each change tries again";
    }
    // A success resets the flag, so the next failure is told again. With saves that fail, fail,
    // succeed and fail, the player hears of the first and the fourth.
    told = !written;
    return written;
}

// The caller owns the result and must destroy it; null when Allegro cannot create one. Each entry
// written here needs a match in known and a reader in fromConfig.
ALLEGRO_CONFIG* SettingsFile::toConfig(const Settings& settings) {
    ALLEGRO_CONFIG* config = al_create_config();
    if (!config) {
        return nullptr;
    }
    al_add_config_comment(config, nullptr,
                          "Mirelock's settings, as its Settings screen sets them.");
    al_set_config_value(config, soundSection, "volume", std::to_string(settings.volume).c_str());
    al_set_config_value(config, soundSection, "music", std::to_string(settings.music).c_str());
    for (const DisplayName& entry : displayNames) {
        if (entry.display == settings.display) {
            al_set_config_value(config, displaySection, "mode", entry.name);
        }
    }
    al_set_config_value(config, displaySection, "scale",
                        settings.scale == View::automaticScale
                            ? automaticScaleName
                            : std::to_string(settings.scale).c_str());
    al_set_config_value(config, displaySection, "effects", effectsModeName(settings.effects));
    al_set_config_value(config, gameSection, "mobs", std::to_string(settings.mobs).c_str());
    al_set_config_value(config, controlsSection, "aim", MouseAim::modeName(settings.aim));
    // Added before the section's values so that it stands above them in the file.
    al_add_config_comment(config, keysSection, "Allegro 5 key codes");
    for (int action = 0; action < KeyMap::ActionCount; action++) {
        const KeyMap::Action which = KeyMap::Action(action);
        al_set_config_value(config, keysSection, KeyMap::settingName(which),
                            std::to_string(settings.keys.key(which)).c_str());
    }
    al_add_config_comment(config, padSection, "gamepad buttons, from 0; none for no button");
    for (int action = 0; action < KeyMap::ActionCount; action++) {
        const KeyMap::Action which = KeyMap::Action(action);
        const int button = settings.keys.button(which);
        // The text made by to_string lives until the end of the whole call, so its pointer is
        // still valid while Allegro reads it.
        al_set_config_value(config, padSection, KeyMap::settingName(which),
                            button == KeyMap::noButton ? noButtonName
                                                       : std::to_string(button).c_str());
    }
    return config;
}

Settings SettingsFile::fromConfig(const ALLEGRO_CONFIG* config, std::string& problem) {
    // Begins with every default in place; the readers rely on this, as they change nothing for a
    // missing or bad value.
    Settings settings;
    readNumber(config, soundSection, "volume", Settings::loudest, Settings::validVolume, "volume",
               settings.volume, problem);
    readNumber(config, soundSection, "music", Settings::loudest, Settings::validVolume,
               "music volume", settings.music, problem);
    readDisplay(config, settings, problem);
    readScale(config, settings, problem);
    readEffects(config, settings, problem);
    readNumber(config, gameSection, "mobs", Settings::mostMobs, Settings::validMobs,
               "number of mobs", settings.mobs, problem);
    readAim(config, settings, problem);
    readKeys(config, settings, problem);
    // Must follow readKeys, because it copies the key map and stores it back whole.
    readPadButtons(config, settings, problem);
    // Comes last, so a bad value is named ahead of an unknown entry when a file has both.
    findUnknownEntries(config, problem);
    return settings;
}
