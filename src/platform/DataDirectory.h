#pragma once

#include <string>
#include <vector>

// Finds the folder that holds the game's data, an "assets" folder with its "textures" and
// "fonts", so the game starts from any working directory, from a build tree and from an
// installed tree wherever it was unpacked. Places are tried in this order:
//   1. the folder named by --data-dir, when given;
//   2. the folder named by MIRELOCK_DATA_DIR, when set and not empty;
//   3. <program folder>/installedFromProgram (an installed tree: ../share/mirelock, or
//      ../share/games/mirelock in the Debian package);
//   4. the program's folder;
//   5. the folder above it (a build tree: build/mirelock beside the repository's assets).
// The working directory is never looked at: a folder that happens to hold an assets folder
// must not change what an installed game loads.
class DataDirectory {
  public:
    // Where an installed tree keeps the data, from the program's folder; set by the build
    // (the install folders' relative path).
    static const char* const installedFromProgram;

    // commandLineDirectory: --data-dir's folder or empty; overrideDirectory:
    // MIRELOCK_DATA_DIR's value or null; executable: the program's own path, or empty when
    // unknown (places 3 to 5 are then skipped).
    static DataDirectory locate(const std::string& commandLineDirectory,
                                const char* overrideDirectory, const std::string& executable);

    // Looks where this process's program would: the folder given, MIRELOCK_DATA_DIR, the
    // places beside the running program.
    static DataDirectory locateForThisProcess(const std::string& commandLineDirectory = "");

    // The program's path from the system (ProgramFile), links resolved; empty when
    // unknown.
    static std::string executablePath();

    // Whether dir holds assets/textures and assets/fonts.
    static bool holdsData(const std::string& dir);

    bool found() const { return found_; }
    // The folder to prefix the data's relative paths with, ending in '/'.
    const std::string& prefix() const { return prefix_; }
    // Every place looked at, in order.
    const std::vector<std::string>& places() const { return places_; }
    // One line naming every place looked at.
    std::string failure() const;

  private:
    DataDirectory() = default;

    bool found_ = false;
    std::string prefix_;
    std::vector<std::string> places_;
};
