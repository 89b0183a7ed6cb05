/*
 * Takes the lock when built and closes its descriptor when destroyed; a negative descriptor holds
 * nothing.
 */
#include "store/FileLock.h"

#include "platform/FileSystem.h"

FileLock::FileLock(const std::string& path, double waitSeconds) {
    if (path.empty()) {
        return;
    }
    fd = FileSystem::lockExclusive(path, waitSeconds, timedOut);
}

FileLock::~FileLock() {
    if (fd >= 0) {
        FileSystem::close(fd);
    }
}
