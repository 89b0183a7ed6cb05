/*
 * Names and finds replay files by a world's seed and number of mobs, and deletes those that the
 * caller's kept() refuses, with path() as the one source of the names.
 */
#include "store/RecordReplays.h"

#include <cstdio>
#include <vector>

#include <dirent.h>
#include <unistd.h>

#include "store/KeptFile.h"

RecordReplays::RecordReplays(const std::string& recordsPath)
    : folder_(recordsPath.empty() ? "" : KeptFile::folderOf(recordsPath) + "/replays") {}

std::string RecordReplays::path(unsigned int seed, int mobs) const {
    return folder_.empty() ? ""
                           : folder_ + "/world-" + std::to_string(seed) + "-" +
                                 std::to_string(mobs) + ".replay";
}

bool RecordReplays::exists(unsigned int seed, int mobs) const {
    return !folder_.empty() && access(path(seed, mobs).c_str(), F_OK) == 0;
}

void RecordReplays::dropAllBut(const std::function<bool(unsigned int, int)>& kept) const {
    DIR* listing = folder_.empty() ? nullptr : opendir(folder_.c_str());
    if (!listing) {
        return;
    }
    // The names are gathered first and deleted after closedir(), so the folder does not change
    // while it is being listed.
    std::vector<std::string> lost;
    while (const dirent* entry = readdir(listing)) {
        unsigned int seed = 0;
        int mobs = 0;
        char end = 0;
        // Only the records' own names: world-SEED-MOBS.replay.
        const std::string name = folder_ + "/" + entry->d_name;
        // sscanf() stops after the y, so world-7-20.replay.tmp matches too; comparing with path()
        // rules it out, and world-07-20.replay as well.
        if (std::sscanf(entry->d_name, "world-%u-%d.repla%c", &seed, &mobs, &end) == 3 &&
            end == 'y' && path(seed, mobs) == name && !kept(seed, mobs)) {
            lost.push_back(name);
        }
    }
    closedir(listing);
    for (const std::string& file : lost) {
        unlink(file.c_str());
    }
}
