/*
 * Turns records into the text the player reads. endNotes() puts the world's name first and adds
 * the line from standingLine() when it is not empty, so a caller gets one or two lines. listing()
 * builds one text with a newline after each line, reading the records and, through their replays,
 * the disk.
 */
#include "store/RecordsText.h"

#include "world/GameTime.h"

std::string RecordsText::standingLine(const Records::Standing& standing, bool won) {
    if (standing.newRecord) {
        return "New record";
    }
    if (!standing.hasRecordToBeat) {
        // Reached after a lost game without a kill in a world that has no kills on record either.
        return "";
    }
    // won must match the game that standing was made for: it picks which of the two record fields
    // is read, and the other one is left at 0.
    return "Record to beat: " + (won ? GameTime::text(standing.recordSeconds)
                                     : std::to_string(standing.recordKills) +
                                           (standing.recordKills == 1 ? " kill" : " kills"));
}

std::vector<std::string> RecordsText::endNotes(unsigned int seed, const Records::Standing& standing,
                                               bool won) {
    std::vector<std::string> notes = {world(seed)};
    const std::string line = standingLine(standing, won);
    if (!line.empty()) {
        notes.push_back(line);
    }
    return notes;
}

std::string RecordsText::world(unsigned int seed) {
    return "World " + std::to_string(seed);
}

std::string RecordsText::listing(const Records& records) {
    auto name = [](const Records::World& world) {
        return "world " + std::to_string(world.seed) + ", " + std::to_string(world.mobs) +
               (world.mobs == 1 ? " mob" : " mobs");
    };
    std::string out = "Records in " + records.path() + "\n";
    const Records::World* fastest = records.fastestVictory();
    const Records::World* mostKills = records.mostKills();
    const std::vector<Records::World> worlds = records.worlds();
    // The worlds alone do not decide this, since an overall best can outlast its world in the
    // list.
    if (worlds.empty() && !fastest && !mostKills) {
        return out + "No records yet: win or lose a game to set one.\n";
    }
    out += "Fastest victory: " +
           (fastest ? GameTime::text(fastest->fastestVictory) + " (" + name(*fastest) + ")"
                    : std::string("none yet")) +
           "\n";
    out += "Most kills in a lost game: " +
           (mostKills ? std::to_string(mostKills->mostKills) + " (" + name(*mostKills) + ")"
                      : std::string("none yet")) +
           "\n";
    for (const Records::World& world : worlds) {
        out += "In " + name(world) + ": fastest victory " +
               (world.hasVictory ? GameTime::text(world.fastestVictory) : std::string("none")) +
               ", most kills in a lost game " +
               (world.hasLoss ? std::to_string(world.mostKills) : std::string("none"));
        // The replay of the game that set the world's record, where one is kept.
        if (records.replays().exists(world.seed, world.mobs)) {
            out += "; replay " + records.replays().path(world.seed, world.mobs);
        }
        out += "\n";
    }
    return out;
}
