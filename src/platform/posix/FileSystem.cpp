/*
 * Wraps POSIX file calls so that callers handle descriptors, kinds and sizes instead of system
 * structures. A failed system call comes back as false, -1 or an empty string. Questions about a
 * path either follow symbolic links (stat) or look at the link itself (lstat), and the answers
 * differ for links. An opened descriptor belongs to the caller until it goes to close, which for
 * one from lockExclusive also gives up the lock.
 */
#include "platform/FileSystem.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The modes come from stat and fstat, which follow links, so a link is reported as the kind of its
// target.
FileSystem::Kind kindOf(mode_t mode) {
    return S_ISREG(mode)                    ? FileSystem::Kind::Regular
           : S_ISDIR(mode)                  ? FileSystem::Kind::Folder
           : S_ISFIFO(mode)                 ? FileSystem::Kind::Pipe
           : S_ISSOCK(mode)                 ? FileSystem::Kind::Socket
           : S_ISCHR(mode) || S_ISBLK(mode) ? FileSystem::Kind::Device
                                            : FileSystem::Kind::Other;
}

// Seconds from an arbitrary start, for measuring waits: setting the wall clock does not move it. 2
// s and 500000000 ns give 2.5.
double monotonicSeconds() {
    timespec time;
    clock_gettime(CLOCK_MONOTONIC, &time);
    return (double)time.tv_sec + (double)time.tv_nsec / 1e9;
}

} // namespace

int FileSystem::openForReading(const std::string& path) {
    // O_NONBLOCK keeps the open from hanging on a pipe that has no writer, so the caller can ask
    // for the kind afterwards. O_NOCTTY keeps a terminal from becoming the process's controlling
    // one.
    return open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
}

bool FileSystem::status(const std::string& path, Kind& kind, long long& size) {
    struct stat info;
    if (stat(path.c_str(), &info) != 0) {
        return false;
    }
    kind = kindOf(info.st_mode);
    size = (long long)info.st_size;
    return true;
}

bool FileSystem::status(int fd, Kind& kind, long long& size) {
    struct stat info;
    if (fstat(fd, &info) != 0) {
        return false;
    }
    kind = kindOf(info.st_mode);
    size = (long long)info.st_size;
    return true;
}

bool FileSystem::exists(const std::string& path) {
    struct stat info;
    // lstat, so a link whose target is gone still counts as a name in use.
    return lstat(path.c_str(), &info) == 0;
}

long long FileSystem::read(int fd, void* buffer, std::size_t count) {
    return (long long)::read(fd, buffer, count);
}

long long FileSystem::readAt(int fd, void* buffer, std::size_t count, long long offset) {
    // pread leaves the descriptor's own position where it was.
    return (long long)pread(fd, buffer, count, (off_t)offset);
}

bool FileSystem::rewind(int fd) {
    return lseek(fd, 0, SEEK_SET) == 0;
}

void FileSystem::close(int fd) {
    ::close(fd);
}

int FileSystem::createTemporary(std::string& pattern) {
    // mkstemp writes the chosen name over the pattern's final XXXXXX, so the caller finds the
    // file's name in pattern.
    return mkstemp(&pattern[0]);
}

bool FileSystem::flushToDisk(int fd) {
    return fsync(fd) == 0;
}

bool FileSystem::replace(const std::string& from, const std::string& to) {
    return rename(from.c_str(), to.c_str()) == 0;
}

bool FileSystem::moveToFreeName(const std::string& from, const std::string& to) {
#ifdef RENAME_NOREPLACE // Linux's C library; a browser's single thread needs no such step
    // The kernel checks the name and moves in one step, so a file that appears at the target
    // meanwhile is not overwritten.
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
        return true;
    }
    // These two mean that the file system or the kernel lacks the flag, and the plain way below is
    // tried. Another error, such as EEXIST, is the answer itself.
    if (errno != EINVAL && errno != ENOSYS) {
        return false;
    }
#endif
    if (exists(to)) {
        // A successful lstat sets no error, so a taken name is reported here as renameat2 would.
        errno = EEXIST;
        return false;
    }
    return rename(from.c_str(), to.c_str()) == 0;
}

bool FileSystem::remove(const std::string& path) {
    return unlink(path.c_str()) == 0;
}

bool FileSystem::makeFolder(const std::string& path) {
    return mkdir(path.c_str(), 0700) == 0;
}

bool FileSystem::isFolder(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool FileSystem::isLink(const std::string& path) {
    struct stat info;
    return lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

namespace {

bool isNullDeviceStatus(const struct stat& info) {
    struct stat null;
    // Compares device numbers, not names: a link to /dev/null, or another node for the same
    // device, is recognised too.
    return S_ISCHR(info.st_mode) && stat("/dev/null", &null) == 0 && S_ISCHR(null.st_mode) &&
           info.st_rdev == null.st_rdev;
}

} // namespace

bool FileSystem::isNullDevice(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 && isNullDeviceStatus(info);
}

bool FileSystem::isNullDevice(int fd) {
    struct stat info;
    return fstat(fd, &info) == 0 && isNullDeviceStatus(info);
}

bool FileSystem::listFolder(const std::string& folder, std::vector<std::string>& names) {
    DIR* listing = folder.empty() ? nullptr : opendir(folder.c_str());
    if (!listing) {
        return false;
    }
    while (const dirent* entry = readdir(listing)) {
        // Names are added to what the vector already holds, "." and ".." among them.
        names.push_back(entry->d_name);
    }
    closedir(listing);
    return true;
}

bool FileSystem::regularFileAge(const std::string& path, long long& seconds) {
    struct stat info;
    // lstat again: a link is refused even when it leads to a regular file.
    if (lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return false;
    }
    seconds = (long long)(time(nullptr) - info.st_mtime);
    return true;
}

bool FileSystem::readLink(const std::string& path, std::string& target) {
    char link[PATH_MAX];
    const ssize_t length = readlink(path.c_str(), link, sizeof link - 1);
    if (length <= 0) {
        return false;
    }
    // readlink writes no terminating zero, so the length has to be passed on.
    target.assign(link, (std::size_t)length);
    return true;
}

std::string FileSystem::realFolder(const std::string& path) {
    // Given no buffer, realpath allocates the result, which must be freed once it is copied.
    char* folder = realpath(path.c_str(), nullptr);
    if (!folder) {
        return "";
    }
    std::string result = folder;
    free(folder);
    return result;
}

int FileSystem::lockExclusive(const std::string& path, double waitSeconds, bool& timedOut) {
    // O_NOFOLLOW makes the open fail if the lock's name is a symbolic link.
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        return -1;
    }
    const double deadline = monotonicSeconds() + waitSeconds;
    for (;;) {
        if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
            return fd;
        }
        if (errno != EWOULDBLOCK && errno != EINTR) {
            break; // no locks on this file system: unlocked, as without a lock file
        }
        // Checked only after a failed try, so a wait of 0 still tries once. timedOut is set here
        // and never cleared: the caller starts it at false.
        if (errno == EWOULDBLOCK && monotonicSeconds() >= deadline) {
            timedOut = true;
            break;
        }
        const timespec pause = {0, 10 * 1000 * 1000};
        nanosleep(&pause, nullptr);
    }
    ::close(fd);
    return -1;
}
