#include "store/FileLock.h"

#include <cerrno>
#include <ctime>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

double now() {
    timespec time;
    clock_gettime(CLOCK_MONOTONIC, &time);
    return (double)time.tv_sec + (double)time.tv_nsec / 1e9;
}

} // namespace

FileLock::FileLock(const std::string& path, double waitSeconds) {
    if (path.empty()) {
        return;
    }
    fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        return;
    }
    const double deadline = now() + waitSeconds;
    for (;;) {
        if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
            return;
        }
        if (errno != EWOULDBLOCK && errno != EINTR) {
            break; // no locks on this file system: unlocked, as without a lock file
        }
        if (errno == EWOULDBLOCK && now() >= deadline) {
            timedOut = true;
            break;
        }
        const timespec pause = {0, 10 * 1000 * 1000};
        nanosleep(&pause, nullptr);
    }
    close(fd);
    fd = -1;
}

FileLock::~FileLock() {
    if (fd >= 0) {
        close(fd);
    }
}
