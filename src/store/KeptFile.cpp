#include "store/KeptFile.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include <allegro5/allegro_memfile.h>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool exists(const std::string& path) {
    struct stat info;
    return lstat(path.c_str(), &info) == 0;
}

// Renames from to to unless to exists, in one step where the file system allows it. False
// with errno set, EEXIST when the name is taken.
bool moveToFreeName(const std::string& from, const std::string& to) {
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
        return true;
    }
    if (errno != EINVAL && errno != ENOSYS) {
        return false;
    }
    if (exists(to)) {
        errno = EEXIST;
        return false;
    }
    return rename(from.c_str(), to.c_str()) == 0;
}

// The whole file, read from fd; false with errno set.
bool readAll(int fd, long largest, std::string& bytes) {
    char chunk[4096];
    for (;;) {
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return false;
        }
        if (got == 0) {
            return true;
        }
        bytes.append(chunk, (std::size_t)got);
        if ((long)bytes.size() > largest) {
            errno = EFBIG;
            return false;
        }
    }
}

// What a path names in the end, its links followed.
enum class Kind { Regular, Folder, Missing, NullDevice, Other };

bool isNullDevice(const struct stat& info) {
    struct stat null;
    return S_ISCHR(info.st_mode) && stat("/dev/null", &null) == 0 && S_ISCHR(null.st_mode) &&
           info.st_rdev == null.st_rdev;
}

Kind kindOf(const std::string& path) {
    struct stat info;
    if (stat(path.c_str(), &info) != 0) {
        return errno == ENOENT || errno == ENOTDIR ? Kind::Missing : Kind::Other;
    }
    return S_ISREG(info.st_mode)   ? Kind::Regular
           : S_ISDIR(info.st_mode) ? Kind::Folder
           : isNullDevice(info)    ? Kind::NullDevice
                                   : Kind::Other;
}

bool isLink(const std::string& path) {
    struct stat info;
    return lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

const char* const notRegular = "not a regular file: it is left alone";

bool endsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

} // namespace

KeptFile::ReadResult KeptFile::read(const std::string& path, ALLEGRO_CONFIG*& config,
                                    std::string& problem, long largest) {
    config = nullptr;
    std::string bytes;
    bool missing = false;
    if (!readBytes(path, largest, bytes, problem, missing)) {
        if (missing) {
            problem.clear();
            return Missing;
        }
        return Unreadable;
    }
    if (!wholeText(bytes, problem)) {
        return Damaged;
    }
    ALLEGRO_FILE* file = al_open_memfile(&bytes[0], (int64_t)bytes.size(), "r");
    if (!file) {
        problem = "cannot be opened";
        return Unreadable;
    }
    config = al_load_config_file_f(file);
    al_fclose(file);
    if (!config) {
        problem = "cannot be read";
        return Unreadable;
    }
    return Read;
}

bool KeptFile::readBytes(const std::string& path, long largest, std::string& bytes,
                         std::string& problem, bool& missing) {
    missing = false;
    // Without O_NONBLOCK a named pipe in the file's place would stop the game.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        // ENOTDIR: a file where a folder of the path should be, so no file either.
        missing = errno == ENOENT || errno == ENOTDIR;
        problem = missing ? "no such file" : strerror(errno);
        return false;
    }
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        // A link to /dev/null keeps nothing: no file.
        missing = isNullDevice(info);
        problem = missing ? "no such file" : "not a regular file";
        return false;
    }
    const bool readWhole = info.st_size <= largest && readAll(fd, largest, bytes);
    const int readError = errno;
    close(fd);
    if (!readWhole) {
        problem = info.st_size > largest || readError == EFBIG
                      ? "larger than " + std::to_string(largest / 1024) + " KiB"
                      : std::string(strerror(readError));
        return false;
    }
    return true;
}

bool KeptFile::wholeText(const std::string& bytes, std::string& problem) {
    for (std::size_t at = 0; at < bytes.size(); at++) {
        const unsigned char byte = (unsigned char)bytes[at];
        const bool lineEnd =
            byte == '\n' || (byte == '\r' && at + 1 < bytes.size() && bytes[at + 1] == '\n');
        if (!lineEnd && byte != '\t' && (byte < 0x20 || byte > 0x7e)) {
            char text[64];
            std::snprintf(text, sizeof text, "byte 0x%02X at offset %zu is no text it writes", byte,
                          at);
            problem = text;
            return false;
        }
    }
    const std::string first = firstLine;
    const std::string firstCrLf = first.substr(0, first.size() - 1) + "\r\n";
    if (bytes.compare(0, first.size(), first) != 0 &&
        bytes.compare(0, firstCrLf.size(), firstCrLf) != 0) {
        if (first.compare(0, bytes.size(), bytes) == 0 ||
            firstCrLf.compare(0, bytes.size(), bytes) == 0) {
            problem = "cut short: it holds only the beginning of its first line";
            return false;
        }
        // Written before the game marked its files: read as it stands.
        return true;
    }
    const std::string end = endLine;
    const std::string endCrLf = end.substr(0, end.size() - 1) + "\r\n";
    for (const std::string& last : {end, endCrLf}) {
        if (bytes == last || endsWith(bytes, "\n" + last)) {
            return true;
        }
    }
    problem = "cut short: it does not end in the line \"" + end.substr(0, end.size() - 1) + "\"";
    return false;
}

std::string KeptFile::keepAside(const std::string& path, std::string& problem) {
    const std::string file = target(path);
    // Something in the file's own place is moved aside like a damaged file; a device or a pipe
    // that a link names is the system's or the player's, never the game's to rename.
    const Kind kind = kindOf(file);
    if (kind == Kind::NullDevice || (kind == Kind::Other && isLink(path))) {
        problem = notRegular;
        return "";
    }
    for (unsigned long number = 1;; number++) {
        const std::string kept = file + ".bad" + (number > 1 ? "." + std::to_string(number) : "");
        if (moveToFreeName(file, kept)) {
            return kept;
        }
        if (errno != EEXIST) {
            problem = strerror(errno);
            return "";
        }
    }
}

bool KeptFile::write(const std::string& path, const ALLEGRO_CONFIG* config, std::string& problem) {
    return replace(
        path,
        [config](ALLEGRO_FILE* out) {
            return al_fputs(out, firstLine) >= 0 && al_save_config_file_f(out, config) &&
                   al_fputs(out, endLine) >= 0;
        },
        problem);
}

bool KeptFile::writeBytes(const std::string& path, const std::string& bytes, std::string& problem) {
    return replace(
        path,
        [&bytes](ALLEGRO_FILE* out) {
            return al_fwrite(out, bytes.data(), bytes.size()) == bytes.size();
        },
        problem);
}

bool KeptFile::replace(const std::string& path, const std::function<bool(ALLEGRO_FILE*)>& fill,
                       std::string& problem) {
    // Through a symbolic link: the file linked to is replaced, and the link stays.
    const std::string file = target(path);
    const Kind kind = kindOf(file);
    if (kind == Kind::NullDevice) {
        return true; // kept as asked: nowhere
    }
    if (kind == Kind::Other && isLink(path)) {
        problem = notRegular;
        return false;
    }
    if (!makeFolders(folderOf(file), problem)) {
        return false;
    }
    std::string temporary = file + ".XXXXXX";
    const int fd = mkstemp(&temporary[0]);
    if (fd < 0) {
        problem = strerror(errno);
        return false;
    }
    ALLEGRO_FILE* out = al_fopen_fd(fd, "w");
    if (!out) {
        close(fd);
        unlink(temporary.c_str());
        problem = "cannot write " + temporary;
        return false;
    }
    errno = 0;
    bool written = fill(out) && al_fflush(out);
    // On the disk before the rename, so the new name never points at a half-written file.
    written = written && fsync(fd) == 0;
    const int writeError = errno;
    written = al_fclose(out) && written;
    if (!written) {
        unlink(temporary.c_str());
        problem = strerror(writeError ? writeError : EIO);
        return false;
    }
    if (rename(temporary.c_str(), file.c_str()) != 0) {
        problem = strerror(errno);
        unlink(temporary.c_str());
        return false;
    }
    return true;
}

bool KeptFile::makeFolders(const std::string& folder, std::string& problem) {
    for (std::size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
        const std::string part = folder.substr(0, slash);
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
            problem = strerror(errno);
            return false;
        }
        if (slash == std::string::npos) {
            break;
        }
    }
    struct stat info;
    if (stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        problem = strerror(ENOTDIR);
        return false;
    }
    return true;
}

std::string KeptFile::folderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return "";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string KeptFile::target(const std::string& path) {
    std::string current = path;
    // As many links as the system itself follows; a longer chain is left as it stands.
    for (int hop = 0; hop < 40; hop++) {
        char link[PATH_MAX];
        const ssize_t length = readlink(current.c_str(), link, sizeof link - 1);
        if (length <= 0) {
            break;
        }
        const std::string next(link, (std::size_t)length);
        const std::string folder = folderOf(current);
        current = next[0] == '/' || folder.empty() ? next : folder + "/" + next;
    }
    // The name a message shows: the target's folder without "..".
    char* folder = realpath(folderOf(current).c_str(), nullptr);
    if (folder) {
        current = std::string(folder) + current.substr(current.rfind('/'));
        free(folder);
    }
    return current;
}

void KeptFile::removeStaleTemporaries(const std::string& path) {
    const std::string file = target(path);
    const std::string folder = folderOf(file);
    const std::string name = file.substr(folder.size() + 1);
    removeStaleTemporariesIn(folder, "/" + name);
}

void KeptFile::removeStaleTemporariesIn(const std::string& folder, const std::string& suffix) {
    DIR* listing = folder.empty() ? nullptr : opendir(folder.c_str());
    if (!listing) {
        return;
    }
    // A suffix beginning with '/' is a whole name.
    const bool wholeName = !suffix.empty() && suffix[0] == '/';
    const std::string ending = wholeName ? suffix.substr(1) : suffix;
    std::vector<std::string> stale;
    const time_t now = time(nullptr);
    while (const dirent* entry = readdir(listing)) {
        const std::string name = entry->d_name;
        const std::size_t length = ending.size() + 7;
        if (name.size() < length || (wholeName && name.size() != length)) {
            continue;
        }
        const std::string base = name.substr(0, name.size() - 7);
        bool temporary = endsWith(base, ending) && name[name.size() - 7] == '.';
        for (std::size_t at = name.size() - 6; temporary && at < name.size(); at++) {
            temporary = std::isalnum((unsigned char)name[at]) != 0;
        }
        struct stat info;
        const std::string full = folder + "/" + name;
        if (temporary && lstat(full.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
            now - info.st_mtime >= staleSeconds) {
            stale.push_back(full);
        }
    }
    closedir(listing);
    for (const std::string& file : stale) {
        unlink(file.c_str());
    }
}

std::string KeptFile::lockPath(const std::string& path) {
    const std::string file = target(path);
    const Kind kind = kindOf(file);
    return (kind == Kind::Regular || kind == Kind::Missing ? file : path) + ".lock";
}
