#pragma once

#include <functional>
#include <string>

// The replays the records keep, in the folder replays/ beside the records file: for each world
// kept, world-SEED-MOBS.replay, the game that set its record (the last game left is state, in
// StateFiles' folder). A world that leaves the records takes its replay along.
class RecordReplays {
  public:
    // Beside the records file at recordsPath; no folder when that is empty.
    explicit RecordReplays(const std::string& recordsPath);

    // The folder, empty when there is none.
    const std::string& folder() const { return folder_; }
    // The world's record replay, whether it exists or not; empty without a folder.
    std::string path(unsigned int seed, int mobs) const;
    // Whether the world's record replay is on disk.
    bool exists(unsigned int seed, int mobs) const;
    // Removes the record replays of the worlds kept() says are no longer kept; leaves every
    // other file alone.
    void dropAllBut(const std::function<bool(unsigned int seed, int mobs)>& kept) const;

  private:
    std::string folder_;
};
