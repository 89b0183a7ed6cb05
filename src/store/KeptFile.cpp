/*
 * Reads and replaces whole files so that a reader meets either the old contents or the new.
 * Reading goes through readBytes, which checks the opened file and its size, then for configs
 * through wholeText, which looks for the first and last lines that write puts round them. Writing
 * goes through replace: follow links, make folders, fill a temporary, flush, rename. A caller that
 * gets Damaged can move the file away with keepAside. Failures leave a few words in problem, often
 * taken from errno, so its value is read before a cleanup call can change it.
 */
#include "store/KeptFile.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <allegro5/allegro_memfile.h>

#include "platform/FileSystem.h"
#include "platform/SavedFiles.h"

namespace {

// The whole file, read from fd; false with errno set.
bool readAll(int fd, long largest, std::string& bytes) {
    char chunk[4096];
    for (;;) {
        const long long got = FileSystem::read(fd, chunk, sizeof chunk);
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
        // Checked while reading too, since the file may grow after its size was taken. EFBIG tells
        // readBytes to name the limit.
        if ((long)bytes.size() > largest) {
            errno = EFBIG;
            return false;
        }
    }
}

// What a path names in the end, its links followed.
enum class Kind { Regular, Folder, Missing, NullDevice, Other };

Kind kindOf(const std::string& path) {
    // First: the system may not tell the null device's kind (Windows' NUL).
    if (FileSystem::isNullDevice(path)) {
        return Kind::NullDevice;
    }
    FileSystem::Kind kind;
    long long size = 0;
    if (!FileSystem::status(path, kind, size)) {
        // A path that fails for another reason, such as missing permission, is Other, so it is not
        // taken for an absent file.
        return errno == ENOENT || errno == ENOTDIR ? Kind::Missing : Kind::Other;
    }
    return kind == FileSystem::Kind::Regular  ? Kind::Regular
           : kind == FileSystem::Kind::Folder ? Kind::Folder
                                              : Kind::Other;
}

bool isLink(const std::string& path) {
    return FileSystem::isLink(path);
}

const char* const notRegular = "not a regular file: it is left alone";

bool endsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

} // namespace

KeptFile::ReadResult KeptFile::read(const std::string& path, ALLEGRO_CONFIG*& config,
                                    std::string& problem, long largest) {
    // Null unless the result is Read; then the caller owns the config and must destroy it.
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
    // The memory file reads straight from bytes, which must stay alive and unchanged until
    // al_fclose. wholeText has refused an empty file, so there is a first byte.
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
    const int fd = FileSystem::openForReading(path);
    if (fd < 0) {
        // ENOTDIR: a file where a folder of the path should be, so no file either.
        missing = errno == ENOENT || errno == ENOTDIR;
        problem = missing ? "no such file" : strerror(errno);
        return false;
    }
    FileSystem::Kind kind;
    long long size = 0;
    // The open descriptor is examined, not the path, so the file checked is the file read.
    if (!FileSystem::status(fd, kind, size) || kind != FileSystem::Kind::Regular) {
        // A link to the null device keeps nothing: no file.
        missing = FileSystem::isNullDevice(fd) || FileSystem::isNullDevice(path);
        FileSystem::close(fd);
        problem = missing ? "no such file" : "not a regular file";
        return false;
    }
    const bool readWhole = size <= largest && readAll(fd, largest, bytes);
    // Kept before close can change it. If size alone was too large, nothing was read and this
    // value is stale, so the message tests size first.
    const int readError = errno;
    FileSystem::close(fd);
    if (!readWhole) {
        problem = size > largest || readError == EFBIG
                      ? "larger than " + std::to_string(largest / 1024) + " KiB"
                      : std::string(strerror(readError));
        return false;
    }
    return true;
}

bool KeptFile::wholeText(const std::string& bytes, std::string& problem) {
    // Only printable ASCII, tabs and line ends pass. A \r counts only directly before \n, so a
    // lone one is refused, as is a byte from 0x7f up; this holds for unmarked files too.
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
        // A file that agrees with the first line as far as it goes is a torn beginning; an empty
        // file agrees trivially and lands here too.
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
        // The newline before it makes the end line a line of its own, so a longer line that merely
        // ends in the same words does not count.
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
    // For a.cfg the names tried are a.cfg.bad, a.cfg.bad.2, a.cfg.bad.3 and so on. EEXIST alone
    // means try the next; another error could repeat without end.
    for (unsigned long number = 1;; number++) {
        const std::string kept = file + ".bad" + (number > 1 ? "." + std::to_string(number) : "");
        if (FileSystem::moveToFreeName(file, kept)) {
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
            // The two marks frame the config so that wholeText can later tell a whole file from a
            // cut one.
            return al_fputs(out, firstLine) >= 0 && al_save_config_file_f(out, config) &&
                   al_fputs(out, endLine) >= 0;
        },
        problem);
}

bool KeptFile::writeBytes(const std::string& path, const std::string& bytes, std::string& problem) {
    return replace(
        path,
        [&bytes](ALLEGRO_FILE* out) {
            // Raw bytes get no marks, so readBytes gives back just what was written and a check of
            // wholeness is left to the caller.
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
    // Beside the file, because a rename cannot cross file systems. removeStaleTemporariesIn
    // recognises this ending, a dot and six characters, so the two must change together.
    std::string temporary = file + ".XXXXXX";
    const int fd = FileSystem::createTemporary(temporary);
    if (fd < 0) {
        problem = strerror(errno);
        return false;
    }
    ALLEGRO_FILE* out = al_fopen_fd(fd, "wb");
    if (!out) {
        // al_fopen_fd leaves the descriptor open when it fails; once it succeeds, al_fclose closes
        // it.
        FileSystem::close(fd);
        FileSystem::remove(temporary);
        problem = "cannot write " + temporary;
        return false;
    }
    // Cleared so that a failure which sets no errno shows as zero and is reported as EIO.
    errno = 0;
    bool written = fill(out) && al_fflush(out);
    // On the disk before the rename, so the new name never points at a half-written file.
    written = written && FileSystem::flushToDisk(fd);
    const int writeError = errno;
    // al_fclose stands first so that it runs after a failed write too; its own failure also stops
    // the rename.
    written = al_fclose(out) && written;
    if (!written) {
        FileSystem::remove(temporary);
        problem = strerror(writeError ? writeError : EIO);
        return false;
    }
    if (!FileSystem::replace(temporary, file)) {
        problem = strerror(errno);
        FileSystem::remove(temporary);
        return false;
    }
    SavedFiles::saved(file);
    return true;
}

bool KeptFile::makeFolders(const std::string& folder, std::string& problem) {
    // The search starts at 1 to pass a leading slash: /a/b makes /a, then /a/b, where npos takes
    // the whole string and ends the loop.
    for (std::size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
        const std::string part = folder.substr(0, slash);
        if (!FileSystem::makeFolder(part) && errno != EEXIST) {
            problem = strerror(errno);
            return false;
        }
        if (slash == std::string::npos) {
            break;
        }
    }
    // EEXIST is also what a plain file of that name gives, so the result is checked once more.
    if (!FileSystem::isFolder(folder)) {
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
        std::string next;
        if (!FileSystem::readLink(current, next)) {
            break;
        }
        const std::string folder = folderOf(current);
        // A relative link counts from the folder of the link itself: /s/a linking to b/c leads to
        // /s/b/c.
        current = next[0] == '/' || folder.empty() ? next : folder + "/" + next;
    }
    // The name a message shows: the target's folder without "..".
    const std::string folder = FileSystem::realFolder(folderOf(current));
    if (!folder.empty()) {
        current = folder + current.substr(current.rfind('/'));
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
    std::vector<std::string> names;
    if (!FileSystem::listFolder(folder, names)) {
        return;
    }
    // A suffix beginning with '/' is a whole name.
    const bool wholeName = !suffix.empty() && suffix[0] == '/';
    const std::string ending = wholeName ? suffix.substr(1) : suffix;
    std::vector<std::string> stale;
    for (const std::string& name : names) {
        // Seven is the dot and six characters of replace's temporaries: a.cfg.Ab12Cd is 5 + 7 = 12
        // long. A whole name must match that length exactly, so ba.cfg.Ab12Cd stays; a plain
        // suffix accepts longer names.
        const std::size_t length = ending.size() + 7;
        if (name.size() < length || (wholeName && name.size() != length)) {
            continue;
        }
        const std::string base = name.substr(0, name.size() - 7);
        bool temporary = endsWith(base, ending) && name[name.size() - 7] == '.';
        for (std::size_t at = name.size() - 6; temporary && at < name.size(); at++) {
            temporary = std::isalnum((unsigned char)name[at]) != 0;
        }
        long long age = 0;
        const std::string full = folder + "/" + name;
        // A young temporary may belong to another game still writing it, so only regular files of
        // at least staleSeconds go.
        if (temporary && FileSystem::regularFileAge(full, age) && age >= staleSeconds) {
            stale.push_back(full);
        }
    }
    for (const std::string& file : stale) {
        FileSystem::remove(file);
    }
}

std::string KeptFile::lockPath(const std::string& path) {
    const std::string file = target(path);
    const Kind kind = kindOf(file);
    // Locking beside the file linked to gives paths that lead to the same file one lock. For a
    // device, pipe or folder the lock stays beside the path given.
    return (kind == Kind::Regular || kind == Kind::Missing ? file : path) + ".lock";
}
