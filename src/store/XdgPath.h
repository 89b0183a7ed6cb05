#pragma once

#include <string>

// Where the game keeps a file, by the XDG base directory rules: in the folder the variable
// names (XDG_CONFIG_HOME, XDG_DATA_HOME) when it is an absolute path, else in its default
// under HOME; a relative value is invalid and ignored.
class XdgPath {
  public:
    // base/mirelock/fileName, base being xdgHome or home/homeDefault ("/.config",
    // "/.local/share"); empty when neither is an absolute folder.
    static std::string gameFile(const char* xdgHome, const char* home, const char* homeDefault,
                                const char* fileName);
};
