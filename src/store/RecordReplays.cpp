/*
 * Names, finds and clears the replay files of the records' worlds. Lookup and clean-up both build
 * the name with path(), so a change to its pattern must be matched in the sscanf pattern of
 * dropAllBut.
 */
#include "store/RecordReplays.h"

#include <cstdio>
#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/FileSystem.h"
#include "store/KeptFile.h"

RecordReplays::RecordReplays(const std::string& recordsPath)
    : folder_(recordsPath.empty() ? "" : KeptFile::folderOf(recordsPath) + "/replays") {}

std::string RecordReplays::path(unsigned int seed, int mobs) const {
    return folder_.empty() ? ""
                           : folder_ + "/world-" + std::to_string(seed) + "-" +
                                 std::to_string(mobs) + ".replay";
}

bool RecordReplays::exists(unsigned int seed, int mobs) const {
    FileSystem::Kind kind;
    long long size = 0;
    return !folder_.empty() && FileSystem::status(path(seed, mobs), kind, size);
}

void RecordReplays::dropAllBut(const std::function<bool(unsigned int, int)>& kept) const {
    if (folder_.empty()) {
        return;
    }
    std::error_code error;
    std::filesystem::directory_iterator listing(std::filesystem::u8path(folder_), error);
    if (error) {
        return;
    }
    std::vector<std::string> lost;
    for (; listing != std::filesystem::directory_iterator(); listing.increment(error)) {
        unsigned int seed = 0;
        int mobs = 0;
        char end = 0;
        // Only the records' own names: world-SEED-MOBS.replay.
        const std::string entry = listing->path().filename().u8string();
        const std::string name = folder_ + "/" + entry;
        // The numbers are turned back into a path and compared, since sscanf alone is lenient:
        // world-007-5.replay reads as 7 and 5 but rebuilds as world-7-5.replay, so it stays.
        if (std::sscanf(entry.c_str(), "world-%u-%d.repla%c", &seed, &mobs, &end) == 3 &&
            end == 'y' && path(seed, mobs) == name && !kept(seed, mobs)) {
            lost.push_back(name);
        }
    }
    // Removal waits until the listing is over, since a directory iterator may or may not notice
    // changes made meanwhile.
    for (const std::string& file : lost) {
        FileSystem::remove(file);
    }
}
