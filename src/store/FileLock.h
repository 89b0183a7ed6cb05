#pragma once

#include <string>

// An exclusive lock on a file of its own, held while the object lives, so that two games
// never rewrite a shared file from stale copies at once. Without a path, or when the lock
// file cannot be made, it holds nothing and the caller goes on unlocked. Another process
// holding the lock is waited for at most waitSeconds, so that no frame freezes behind it:
// then busy() tells the caller not to write.
class FileLock {
  public:
    explicit FileLock(const std::string& path, double waitSeconds = defaultWait);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    bool held() const { return fd >= 0; }
    // Another process held the lock for longer than the wait.
    bool busy() const { return timedOut; }

    static constexpr double defaultWait = 0.5;

  private:
    int fd = -1;
    bool timedOut = false;
};
