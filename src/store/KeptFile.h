#pragma once

#include <functional>
#include <string>

#include <allegro5/allegro.h>

// A file the game writes for the player, read and written as an Allegro configuration file.
// Writing goes to a temporary file beside the file (beside its target when it is a symbolic
// link), which then replaces it in one rename, so a crash leaves the old file or the new one,
// never half of one. The file begins with firstLine and ends in endLine, so a file cut short
// shows; a file without firstLine was written before the game marked its files, and is read as
// it stands (its next write marks it). A file that cannot be used is kept aside under a name of
// its own rather than overwritten.
class KeptFile {
  public:
    enum ReadResult { Read, Missing, Unreadable, Damaged };

    // Reads the file into a new configuration (the caller destroys it). Unreadable, with the
    // reason in problem, for a file that is no regular file, is larger than largest bytes or
    // cannot be opened; Damaged for one that is not whole text as write leaves it (see
    // wholeText); Missing when there is no file, which is no problem.
    static ReadResult read(const std::string& path, ALLEGRO_CONFIG*& config, std::string& problem,
                           long largest = largestFile);
    // Whether the bytes are a file as write leaves it: printable ASCII, tabs and line ends
    // (LF or CR LF) only, from firstLine to endLine. Anything else is damage that the library
    // would misread (a NUL drops a line, a lone CR joins lines, some bytes beyond Unicode make
    // it loop for ever). A file of the earlier kind, without firstLine, needs no endLine; one
    // that is only the beginning of firstLine (empty too) is cut short. False with the reason
    // in problem.
    static bool wholeText(const std::string& bytes, std::string& problem);
    // Moves the file (a link's target) to path + ".bad", or ".bad.2", ".bad.3"... the first
    // name that is free, so that no kept file is overwritten. The name it got, or empty
    // (reason in problem): a target that is no regular file (a device, a pipe) is left alone.
    static std::string keepAside(const std::string& path, std::string& problem);
    // Makes the folder and its parents, then writes firstLine, the configuration and endLine
    // through a
    // temporary file and a rename. False with the reason in problem.
    static bool write(const std::string& path, const ALLEGRO_CONFIG* config, std::string& problem);
    // Makes the folder and its parents, then writes the bytes as they are, through a temporary
    // file and a rename as write does. False with the reason in problem. (Both writes leave a
    // target that is no regular file alone, and false; through a link to /dev/null they keep
    // nothing, which is no failure.)
    static bool writeBytes(const std::string& path, const std::string& bytes, std::string& problem);
    // Makes the folder and its parents. False with the reason in problem.
    static bool makeFolders(const std::string& folder, std::string& problem);
    // The folder part of a path, without the last '/'.
    static std::string folderOf(const std::string& path);
    // The file a path names in the end: the path itself, or the target of its symbolic links
    // (which need not exist yet).
    static std::string target(const std::string& path);

    static const long largestFile = 64 * 1024;
    // The whole file, read without waiting on a pipe or a device: a regular file of at most
    // largest bytes. False with the reason in problem; a missing file sets missing.
    static bool readBytes(const std::string& path, long largest, std::string& bytes,
                          std::string& problem, bool& missing);
    // Removes the temporary files that a save cut short (the program killed during it) left
    // beside the file: its name followed by "." and six letters or digits, a regular file not
    // changed for staleSeconds (a save in progress takes milliseconds). Links, other files and
    // fresh temporaries are left alone.
    static void removeStaleTemporaries(const std::string& path);
    // The same in a folder for every file whose name ends in suffix (".replay").
    static void removeStaleTemporariesIn(const std::string& folder, const std::string& suffix);
    static constexpr int staleSeconds = 60;
    // The lock file that guards the file: beside its target (path + ".lock" there), or beside
    // the link itself when the target is no regular file, which the game never writes beside.
    static std::string lockPath(const std::string& path);
    // The first and the last line of every file written, comments to the library.
    static constexpr const char* firstLine =
        "# Mirelock keeps this file whole: it ends in \"# end\".\n";
    static constexpr const char* endLine = "# end\n";

  private:
    // Writes what fill puts into the temporary file, then renames it over the file.
    static bool replace(const std::string& path, const std::function<bool(ALLEGRO_FILE*)>& fill,
                        std::string& problem);
};
