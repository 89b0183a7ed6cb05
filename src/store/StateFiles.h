#pragma once

#include <string>

// The game's state, as against its data: the last game's replay and the records' lock. They
// are kept by the XDG base directory rule in $XDG_STATE_HOME/mirelock (~/.local/state/
// mirelock when the variable is unset or relative), while the records and their replays stay
// with the data; on Windows in the game's own folder (UserFolders), with everything else.
class StateFiles {
  public:
    static constexpr const char* lastReplayName = "last.replay";
    static constexpr const char* recordsLockName = "records.lock";

    // The folder for this environment; no folder when neither is an absolute path.
    static StateFiles locate(const char* xdgStateHome, const char* home);
    explicit StateFiles(std::string folder) : folder_(std::move(folder)) {}

    // Empty when there is none.
    const std::string& folder() const { return folder_; }
    // Both empty without a folder.
    std::string lastReplay() const;
    std::string recordsLock() const;

    // Moves what an earlier version kept with the records at recordsPath (replays/last.replay
    // beside them, and the lock beside the records file) into the folder, once: a file already
    // there is never replaced, and a file that cannot be moved stays where it was, named in
    // the line returned (empty when all went well or nothing was there).
    std::string carryOver(const std::string& recordsPath) const;

  private:
    std::string folder_;
};
