#pragma once

#include <string>

// What follows a file saved whole, one version per system: nothing on the desktop, whose
// disk keeps it; in a browser the files live in memory until copied to the browser's storage,
// so every save is copied there (and the page hears of it).
class SavedFiles {
  public:
    static void saved(const std::string& path);
};
