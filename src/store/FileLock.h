#pragma once

#include <string>

// An exclusive lock on a file of its own, held while the object lives, so that two games
// never rewrite a shared file from stale copies at once. Without a path, or when the lock
// file cannot be made, it holds nothing and the caller goes on unlocked.
class FileLock {
  public:
    explicit FileLock(const std::string& path);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    bool held() const { return fd >= 0; }

  private:
    int fd = -1;
};
