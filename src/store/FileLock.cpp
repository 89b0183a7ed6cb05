/*
 * Takes an exclusive flock on the file at the path, waiting until it is free, and gives it up when
 * the descriptor is closed.
 */
#include "store/FileLock.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

FileLock::FileLock(const std::string& path) {
    if (path.empty()) {
        return;
    }
    fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        return;
    }
    int locked;
    // A signal can interrupt the wait, which is then simply resumed.
    while ((locked = flock(fd, LOCK_EX)) != 0 && errno == EINTR) {
    }
    if (locked != 0) {
        close(fd);
        fd = -1;
    }
}

FileLock::~FileLock() {
    if (fd >= 0) {
        close(fd);
    }
}
