#pragma once

#include <cstddef>
#include <string>
#include <vector>

// The file calls the game makes of the system, one version per system (posix/, windows/).
// Paths are UTF-8; a file is an open descriptor of the C library, always in binary mode.
// Each call reports failure as the system's error in errno, as the POSIX call it stands for.
class FileSystem {
  public:
    enum class Kind { Regular, Folder, Pipe, Socket, Device, Other };

    // Opens a file for reading without waiting on a pipe or a device: -1 on failure.
    static int openForReading(const std::string& path);
    // What the path names (following links) and its size; false when it cannot be told.
    static bool status(const std::string& path, Kind& kind, long long& size);
    // What the open file is and its size.
    static bool status(int fd, Kind& kind, long long& size);
    // Whether anything, a broken link too, has the name.
    static bool exists(const std::string& path);
    // Reads up to count bytes at the file's position: the bytes read, 0 at its end, -1.
    static long long read(int fd, void* buffer, std::size_t count);
    // Reads up to count bytes from offset, whatever the file's position.
    static long long readAt(int fd, void* buffer, std::size_t count, long long offset);
    // Puts the file's position back at its start.
    static bool rewind(int fd);
    static void close(int fd);

    // Creates a new file of its own for writing, named pattern with its last six characters
    // ("XXXXXX") replaced: the descriptor, or -1.
    static int createTemporary(std::string& pattern);
    // Puts what was written to the file on the disk.
    static bool flushToDisk(int fd);
    // Renames from to to in one step, replacing a file of that name, on the disk when it returns.
    static bool replace(const std::string& from, const std::string& to);
    // Renames from to to unless to exists (EEXIST then), in one step where the system can.
    static bool moveToFreeName(const std::string& from, const std::string& to);
    static bool remove(const std::string& path);
    // Makes one folder, for this user only; EEXIST when the name is taken.
    static bool makeFolder(const std::string& path);
    static bool isFolder(const std::string& path);
    // Whether the name itself is a symbolic link (on Windows, any reparse point).
    static bool isLink(const std::string& path);
    // Whether the path (its links followed) or the open file is the system's null device,
    // which keeps nothing written to it.
    static bool isNullDevice(const std::string& path);
    static bool isNullDevice(int fd);
    // The names in a folder ("." and ".." among them); false when it cannot be listed.
    static bool listFolder(const std::string& folder, std::vector<std::string>& names);
    // Whether the name itself, not what a link names, is a regular file, and how many seconds
    // ago it was last written.
    static bool regularFileAge(const std::string& path, long long& seconds);
    // The target a symbolic link names, as it stands; false when the path is no link.
    static bool readLink(const std::string& path, std::string& target);
    // The folder's absolute name with links and ".." resolved; empty when it cannot be had.
    static std::string realFolder(const std::string& path);

    // Opens (making it when missing, never through a link) and locks the file for this
    // process alone, waiting at most waitSeconds for another holder: the descriptor, which
    // close unlocks, or -1 (with timedOut set when another holder kept it past the wait).
    static int lockExclusive(const std::string& path, double waitSeconds, bool& timedOut);
};
