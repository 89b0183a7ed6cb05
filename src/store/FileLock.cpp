#include "store/FileLock.h"

#include "platform/FileSystem.h"

FileLock::FileLock(const std::string& path) {
    if (path.empty()) {
        return;
    }
    fd = FileSystem::lockExclusive(path);
}

FileLock::~FileLock() {
    if (fd >= 0) {
        FileSystem::close(fd);
    }
}
