#include "store/StateFiles.h"

#include <filesystem>
#include <system_error>

#include "platform/ErrorLine.h"
#include "store/KeptFile.h"
#include "store/XdgPath.h"

namespace fs = std::filesystem;

namespace {

// The game's paths are UTF-8, which a path from a narrow string is not on every system.
fs::path pathOf(const std::string& name) {
    return fs::u8path(name);
}

// Moves from to to unless to exists; across file systems by a copy, removed when it fails.
bool moveOnce(const std::string& fromName, const std::string& toName, std::string& problem) {
    const fs::path from = pathOf(fromName);
    const fs::path to = pathOf(toName);
    std::error_code error;
    if (!fs::is_regular_file(fs::symlink_status(from, error)) || fs::exists(to, error)) {
        return true;
    }
    fs::rename(from, to, error);
    if (!error) {
        return true;
    }
    error.clear();
    if (fs::copy_file(from, to, fs::copy_options::none, error) && !error) {
        fs::remove(from, error);
        return true;
    }
    problem = error.message();
    fs::remove(to, error);
    return false;
}

} // namespace

StateFiles StateFiles::locate(const char* xdgStateHome, const char* home) {
    const std::string file = XdgPath::gameFile(xdgStateHome, home, "/.local/state", "");
    // gameFile gives base/mirelock/ for an empty name.
    return StateFiles(file.empty() ? "" : file.substr(0, file.size() - 1));
}

std::string StateFiles::lastReplay() const {
    return folder_.empty() ? "" : folder_ + "/" + lastReplayName;
}

std::string StateFiles::recordsLock() const {
    return folder_.empty() ? "" : folder_ + "/" + recordsLockName;
}

std::string StateFiles::carryOver(const std::string& recordsPath) const {
    if (folder_.empty() || recordsPath.empty()) {
        return "";
    }
    const std::string oldReplay = KeptFile::folderOf(recordsPath) + "/replays/" + lastReplayName;
    const std::string oldLock = KeptFile::target(recordsPath) + ".lock";
    std::error_code error;
    const bool anything = fs::exists(fs::symlink_status(pathOf(oldReplay), error)) ||
                          fs::exists(fs::symlink_status(pathOf(oldLock), error));
    std::string problem;
    if (!anything) {
        return "";
    }
    if (!KeptFile::makeFolders(folder_, problem)) {
        return "cannot move " + ErrorLine::quote(oldReplay) + " to " + ErrorLine::quote(folder_) +
               ": " + problem;
    }
    if (!moveOnce(oldReplay, lastReplay(), problem)) {
        return "cannot move " + ErrorLine::quote(oldReplay) + " to " +
               ErrorLine::quote(lastReplay()) + ": " + problem;
    }
    // A lock holds nothing to carry: the old one, empty, only goes.
    if (fs::is_regular_file(fs::symlink_status(pathOf(oldLock), error)) &&
        fs::file_size(pathOf(oldLock), error) == 0 && !error) {
        fs::remove(pathOf(oldLock), error);
    }
    return "";
}
