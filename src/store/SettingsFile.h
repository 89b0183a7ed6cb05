#pragma once

#include <string>

#include "store/Settings.h"

// The player's settings on disk: $XDG_CONFIG_HOME/mirelock/settings.ini, an Allegro
// configuration file kept by KeptFile's rules. What cannot be read gets its default; a file
// that could not be fully read is kept aside and the settings in use are written in its place.
class SettingsFile {
  public:
    // The file's path: under XDG_CONFIG_HOME when that is an absolute folder, else under
    // HOME's .config; empty when neither gives an absolute folder.
    static std::string locate(const char* xdgConfigHome, const char* home);

    explicit SettingsFile(std::string path) : path_(std::move(path)) {}

    // The settings in the file, each missing or unreadable one at its default. message is
    // the one line to tell the player, empty when there is nothing to say (no file is no
    // problem).
    Settings load(std::string& message);
    // Writes the settings. message is the one line to tell the player when they cannot be
    // written, said once until a save succeeds again; empty otherwise. Every save tries again.
    bool save(const Settings& settings, std::string& message);

    const std::string& path() const { return path_; }
    // False while the last save failed, or a damaged file could not be kept aside (so it must
    // not be overwritten yet).
    bool keeps() const { return !told && !damagedInPlace; }

    // The settings as a configuration and back; fromConfig names the first value it could
    // not use in problem and leaves that setting at its default.
    static ALLEGRO_CONFIG* toConfig(const Settings& settings);
    static Settings fromConfig(const ALLEGRO_CONFIG* config, std::string& problem);

  private:
    std::string path_;
    // The damaged file could not be kept aside: it stays until a save can move it.
    bool damagedInPlace = false;
    // The player has been told that saving fails.
    bool told = false;
};
