#pragma once

#include <string>

// Where the system wants a program's files kept for its user, one version per system: empty on
// a system with the XDG rules (Linux, whose files follow XDG_CONFIG_HOME and XDG_DATA_HOME); on
// Windows the game's folder in the user's roaming application data, %APPDATA%/Mirelock, which
// holds the settings, the records and the replays alike.
class UserFolders {
  public:
    static std::string gameFolder();
};
