#pragma once

#include <string>

#include <allegro5/allegro.h>

// A file the game writes for the player, read and written as an Allegro configuration file.
// Writing goes to a temporary file in the same folder, which then replaces the file in one
// rename, so a crash leaves the old file or the new one, never half of one. A file that
// cannot be used is kept aside under a name of its own rather than overwritten.
class KeptFile {
  public:
    enum ReadResult { Read, Missing, Unreadable };

    // Reads the file into a new configuration (the caller destroys it). Unreadable, with the
    // reason in problem, for a file that is no regular file, is larger than largest bytes or
    // cannot be opened or parsed; Missing when there is no file, which is no problem.
    static ReadResult read(const std::string& path, ALLEGRO_CONFIG*& config, std::string& problem,
                           long largest = largestFile);
    // Moves the file to path + ".bad", or ".bad.2", ".bad.3"... when that name is taken, so
    // that no kept file is overwritten. The name it got, or empty (reason in problem).
    static std::string keepAside(const std::string& path, std::string& problem);
    // Makes the folder and its parents, then writes the configuration through a temporary
    // file and a rename. False with the reason in problem.
    static bool write(const std::string& path, const ALLEGRO_CONFIG* config, std::string& problem);
    // Makes the folder and its parents. False with the reason in problem.
    static bool makeFolders(const std::string& folder, std::string& problem);
    // The folder part of a path, without the last '/'.
    static std::string folderOf(const std::string& path);

    static const long largestFile = 64 * 1024;
    static const int mostKeptAside = 99;
};
