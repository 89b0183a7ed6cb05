/*
 * Does the file work through the C runtime and Win32. Paths arrive as UTF-8 and pass through wide
 * on their way to the system; listed names and full paths return through narrow. C runtime calls
 * set errno themselves, while setErrnoFromSystem translates Win32 failures where it is called.
 * Descriptors are the C runtime's, and handleOf reaches the handle beneath one for flushing and
 * locking.
 */
#include "platform/FileSystem.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <string>

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

namespace {

// Windows takes file names as UTF-16: a user name with letters beyond ASCII works.
std::wstring wide(const std::string& text) {
    // The conversion call rejects a length of 0, so empty text is answered here.
    if (text.empty()) {
        return std::wstring();
    }
    // The first call only measures, the second fills. As the length is passed explicitly, no
    // terminating zero is counted: the two UTF-8 bytes of "é" give a length of 1.
    const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), (int)text.size(), nullptr, 0);
    std::wstring result((std::size_t)length, L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), (int)text.size(), &result[0], length);
    return result;
}

std::string narrow(const std::wstring& text) {
    if (text.empty()) {
        return std::string();
    }
    const int length = WideCharToMultiByte(CP_UTF8, 0, text.data(), (int)text.size(), nullptr, 0,
                                           nullptr, nullptr);
    std::string result((std::size_t)length, '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), (int)text.size(), &result[0], length, nullptr,
                        nullptr);
    return result;
}

// The errno that stands for the system's last error, for the messages strerror makes.
void setErrnoFromSystem() {
    // Must run right after the failed call, since another system call may replace the last error.
    // Codes not listed become EIO.
    switch (GetLastError()) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
        errno = ENOENT;
        break;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        errno = EACCES;
        break;
    case ERROR_ALREADY_EXISTS:
    case ERROR_FILE_EXISTS:
        errno = EEXIST;
        break;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        errno = ENOSPC;
        break;
    case ERROR_DIRECTORY:
        errno = ENOTDIR;
        break;
    default:
        errno = EIO;
        break;
    }
}

FileSystem::Kind kindOf(unsigned short mode) {
    switch (mode & _S_IFMT) {
    case _S_IFREG:
        return FileSystem::Kind::Regular;
    case _S_IFDIR:
        return FileSystem::Kind::Folder;
    case _S_IFIFO:
        return FileSystem::Kind::Pipe;
    case _S_IFCHR:
        return FileSystem::Kind::Device;
    default:
        return FileSystem::Kind::Other;
    }
}

HANDLE handleOf(int fd) {
    // The descriptor still owns this handle: it is closed through _close, not by itself.
    return (HANDLE)_get_osfhandle(fd);
}

} // namespace

int FileSystem::openForReading(const std::string& path) {
    // Without _O_BINARY the runtime would turn CR LF into LF and take a Ctrl-Z as the end of the
    // file, so bytes read would not match the size from status.
    return _wopen(wide(path).c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
}

bool FileSystem::status(const std::string& path, Kind& kind, long long& size) {
    struct _stat64 info;
    if (_wstat64(wide(path).c_str(), &info) != 0) {
        return false;
    }
    kind = kindOf(info.st_mode);
    size = (long long)info.st_size;
    return true;
}

bool FileSystem::status(int fd, Kind& kind, long long& size) {
    struct _stat64 info;
    if (_fstat64(fd, &info) != 0) {
        return false;
    }
    kind = kindOf(info.st_mode);
    size = (long long)info.st_size;
    return true;
}

bool FileSystem::exists(const std::string& path) {
    // The attributes are those of the name itself, so a link counts even when its target is gone.
    if (GetFileAttributesW(wide(path).c_str()) == INVALID_FILE_ATTRIBUTES) {
        setErrnoFromSystem();
        return false;
    }
    return true;
}

long long FileSystem::read(int fd, void* buffer, std::size_t count) {
    // _read refuses counts above INT_MAX. A larger request is cut to that, so the caller may get
    // fewer bytes than asked for before the end of the file.
    return _read(fd, buffer, (unsigned)(count < INT_MAX ? count : INT_MAX));
}

long long FileSystem::readAt(int fd, void* buffer, std::size_t count, long long offset) {
    // This moves the descriptor's position, which then stands after the bytes read: a later read
    // goes on from there.
    if (_lseeki64(fd, offset, SEEK_SET) != offset) {
        return -1;
    }
    return read(fd, buffer, count);
}

bool FileSystem::rewind(int fd) {
    return _lseeki64(fd, 0, SEEK_SET) == 0;
}

void FileSystem::close(int fd) {
    _close(fd);
}

// Does the work of mkstemp: the last six characters, which must be XXXXXX, are overwritten with
// the name tried, so on success pattern names the open file.
int FileSystem::createTemporary(std::string& pattern) {
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    if (pattern.size() < 6 || pattern.compare(pattern.size() - 6, 6, "XXXXXX") != 0) {
        errno = EINVAL;
        return -1;
    }
    unsigned long long mix = GetTickCount64() ^ ((unsigned long long)GetCurrentProcessId() << 32);
    for (int attempt = 0; attempt < 1000; attempt++) {
        LARGE_INTEGER counter;
        QueryPerformanceCounter(&counter);
        // mix carries over from one try to the next and takes in the counter again, so that a
        // taken name is followed by a different one. The arithmetic wraps at 64 bits.
        mix = mix * 6364136223846793005ULL + (unsigned long long)counter.QuadPart +
              1442695040888963407ULL;
        unsigned long long bits = mix;
        for (std::size_t at = pattern.size() - 6; at < pattern.size(); at++) {
            // Writes bits in base 62, lowest digit first. With bits at 125: 125 % 62 is 1, 'b';
            // 125 / 62 leaves 2, 'c'; then 0 gives 'a' four times, so the name ends in "bcaaaa".
            pattern[at] = letters[bits % 62];
            bits /= 62;
        }
        const int fd =
            _wopen(wide(pattern).c_str(), _O_RDWR | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT,
                   _S_IREAD | _S_IWRITE);
        // _O_EXCL makes the open fail with EEXIST on a taken name, the one failure worth another
        // try. Others, such as a missing folder, would only repeat.
        if (fd >= 0 || errno != EEXIST) {
            return fd;
        }
    }
    return -1;
}

bool FileSystem::flushToDisk(int fd) {
    // FlushFileBuffers needs a handle open for writing; a descriptor from openForReading fails
    // here.
    if (!FlushFileBuffers(handleOf(fd))) {
        setErrnoFromSystem();
        return false;
    }
    return true;
}

bool FileSystem::replace(const std::string& from, const std::string& to) {
    // Write-through makes the call return only once the move has reached the disk. Copying is not
    // allowed for, so a move to another volume fails.
    if (!MoveFileExW(wide(from).c_str(), wide(to).c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        setErrnoFromSystem();
        return false;
    }
    return true;
}

bool FileSystem::moveToFreeName(const std::string& from, const std::string& to) {
    // Without MOVEFILE_REPLACE_EXISTING the move fails on a name that is taken.
    if (!MoveFileExW(wide(from).c_str(), wide(to).c_str(), MOVEFILE_WRITE_THROUGH)) {
        setErrnoFromSystem();
        return false;
    }
    return true;
}

bool FileSystem::remove(const std::string& path) {
    if (!DeleteFileW(wide(path).c_str())) {
        setErrnoFromSystem();
        return false;
    }
    return true;
}

bool FileSystem::makeFolder(const std::string& path) {
    if (CreateDirectoryW(wide(path).c_str(), nullptr)) {
        return true;
    }
    // Comes before isFolder, whose own system call could replace the last error.
    setErrnoFromSystem();
    // A drive ("C:") cannot be made and need not be.
    if (isFolder(path)) {
        errno = EEXIST;
    }
    return false;
}

bool FileSystem::isFolder(const std::string& path) {
    const DWORD attributes = GetFileAttributesW(wide(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool FileSystem::isLink(const std::string& path) {
    const DWORD attributes = GetFileAttributesW(wide(path).c_str());
    // Junctions and other reparse points count as well as symbolic links.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

bool FileSystem::isNullDevice(const std::string& path) {
    // NUL is a name of its own in every folder, with or without an extension.
    std::string name = path.substr(path.find_last_of("/\\:") + 1);
    // Cut at the first dot, then freed of trailing spaces: "C:/saves/NUL .txt" becomes "NUL .txt",
    // "NUL ", "NUL". A path without a separator is taken whole, as npos + 1 is 0.
    name = name.substr(0, name.find('.'));
    while (!name.empty() && name.back() == ' ') {
        name.pop_back();
    }
    // Setting bit 0x20 turns an ASCII capital into its small letter: 'N' (0x4E) becomes 'n'
    // (0x6E).
    return name.size() == 3 && (name[0] | 0x20) == 'n' && (name[1] | 0x20) == 'u' &&
           (name[2] | 0x20) == 'l';
}

bool FileSystem::isNullDevice(int) {
    // An open handle does not tell NUL from another character device; the path does.
    return false;
}

bool FileSystem::listFolder(const std::string& folder, std::vector<std::string>& names) {
    if (folder.empty()) {
        return false;
    }
    WIN32_FIND_DATAW found;
    // FindFirstFileW already delivers the first entry, hence the do loop below. The pattern
    // matches "." and ".." too.
    const HANDLE listing = FindFirstFileW(wide(folder + "/*").c_str(), &found);
    if (listing == INVALID_HANDLE_VALUE) {
        setErrnoFromSystem();
        return false;
    }
    do {
        names.push_back(narrow(found.cFileName));
    } while (FindNextFileW(listing, &found));
    FindClose(listing);
    return true;
}

bool FileSystem::regularFileAge(const std::string& path, long long& seconds) {
    WIN32_FILE_ATTRIBUTE_DATA information;
    // The attributes of a link are its own: a reparse point is no regular file.
    if (!GetFileAttributesExW(wide(path).c_str(), GetFileExInfoStandard, &information) ||
        (information.dwFileAttributes &
         (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DEVICE))) {
        return false;
    }
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    const auto ticks = [](const FILETIME& time) {
        // Joins the two 32-bit halves: high 1 and low 5 make 4294967301. The high half is widened
        // first, or the shift would be out of range for it.
        return (long long)(((unsigned long long)time.dwHighDateTime << 32) | time.dwLowDateTime);
    };
    // FILETIME counts 100-nanosecond ticks.
    seconds = (ticks(now) - ticks(information.ftLastWriteTime)) / 10000000;
    return true;
}

bool FileSystem::readLink(const std::string&, std::string&) {
    // The game's files are never symbolic links on Windows, where making one takes rights a
    // player rarely has: every path names its own file.
    errno = EINVAL;
    return false;
}

std::string FileSystem::realFolder(const std::string& path) {
    // GetFullPathNameW works on the text alone and does not look whether the folder exists, so
    // that is asked first.
    if (path.empty() || !isFolder(path)) {
        return "";
    }
    const std::wstring name = wide(path);
    // With no buffer the call returns the size needed, terminating zero included; the second call
    // returns the length without it. "C:\saves" gives 9, then 8.
    const DWORD length = GetFullPathNameW(name.c_str(), 0, nullptr, nullptr);
    if (length == 0) {
        return "";
    }
    std::wstring full(length, L'\0');
    const DWORD written = GetFullPathNameW(name.c_str(), length, &full[0], nullptr);
    // A result of length or more means that the path no longer fits, as when the current folder
    // changed between the calls.
    if (written == 0 || written >= length) {
        return "";
    }
    full.resize(written);
    // The game's paths use '/', which Windows takes as well.
    for (wchar_t& character : full) {
        if (character == L'\\') {
            character = L'/';
        }
    }
    // A drive's root, "C:/", is three characters long and keeps its slash: "C:" alone would mean
    // the current folder on that drive.
    if (full.size() > 3 && full.back() == L'/') {
        full.pop_back();
    }
    return narrow(full);
}

int FileSystem::lockExclusive(const std::string& path, double waitSeconds, bool& timedOut) {
    const int fd = _wopen(wide(path).c_str(), _O_RDWR | _O_CREAT | _O_BINARY | _O_NOINHERIT,
                          _S_IREAD | _S_IWRITE);
    if (fd < 0) {
        return -1;
    }
    // Another game's lock is tried for again until the wait is over; closing the file
    // releases it.
    const ULONGLONG deadline = GetTickCount64() + (ULONGLONG)(waitSeconds * 1000.0);
    for (;;) {
        // A zeroed OVERLAPPED starts the range at byte 0, and the two MAXDWORD halves stretch it
        // over the largest length, so even an empty file can be locked.
        OVERLAPPED whole = {};
        if (LockFileEx(handleOf(fd), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0,
                       MAXDWORD, MAXDWORD, &whole)) {
            return fd;
        }
        // With LOCKFILE_FAIL_IMMEDIATELY a lock held elsewhere shows up as this error, the only
        // one worth waiting on.
        if (GetLastError() != ERROR_LOCK_VIOLATION) {
            break; // no locks on this file system: unlocked, as without a lock file
        }
        // Tested after a failed try, so a wait of 0 still tries once. Only a timeout sets
        // timedOut; other failures leave it as the caller had it.
        if (GetTickCount64() >= deadline) {
            timedOut = true;
            break;
        }
        Sleep(10);
    }
    _close(fd);
    return -1;
}
