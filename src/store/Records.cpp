/*
 * Merges each finished game's result into the records on disk, keeping the best per world and
 * overall. A game's end takes the lock, reads the file into a second, empty Records, joins that to
 * the one in memory, judges the result against both, and only then adds it and writes everything
 * back. While another game holds the lock, the result stays in memory as pending until a later add
 * or savePending writes it. Reading is all or nothing: one bad value makes the whole file count as
 * damaged and sends it to setAside. Whatever toConfig writes must therefore pass the checks in
 * read.
 */
#include "store/Records.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/ErrorLine.h"
#include "store/FileLock.h"
#include "store/KeptFile.h"
#include "store/NumberText.h"
#include "store/XdgPath.h"
#include "world/Population.h"

namespace {

const char* const overallSection = "overall";
const char* const worldPrefix = "world ";
// Ten days of game time: no victory takes longer, and the value stays a plain number.
const double longestGame = 864000;

// readWorld takes this name apart again: seed 42 with 30 mobs gives "world 42 30".
std::string worldSection(unsigned int seed, int mobs) {
    return worldPrefix + std::to_string(seed) + " " + std::to_string(mobs);
}

// A missing key arrives as null and fails just as bad digits do. The value is held to largest,
// itself an int, so the cast below cannot overflow.
bool parseCount(const char* text, int largest, int& count) {
    unsigned long long value = 0;
    if (!text || !NumberText::parse(text, (unsigned long long)largest, value)) {
        return false;
    }
    count = (int)value;
    return true;
}

bool parseMobs(const std::string& text, int& mobs) {
    return parseCount(text.c_str(), Population::mostMobs, mobs) && mobs >= 1;
}

// Seconds as the file writes them: digits, a point and digits.
bool parseSeconds(const char* text, double& seconds) {
    if (!text) {
        return false;
    }
    const std::string value = text;
    const std::size_t point = value.find('.');
    unsigned long long whole = 0;
    unsigned long long fraction = 0;
    const std::string fractionText = point == std::string::npos ? "0" : value.substr(point + 1);
    // Both parts are checked before std::stod sees them, so it gets only digits and one point:
    // "83.46" passes as 83 and 46, "12" is read as 12.0, while "-3", "1e5" and "83.4.6" are
    // refused.
    if (!NumberText::parse(value.substr(0, point), (unsigned long long)longestGame, whole) ||
        fractionText.size() > 6 || !NumberText::parse(fractionText, 999999, fraction)) {
        return false;
    }
    seconds = std::stod(value.substr(0, point) + "." + fractionText);
    return true;
}

// The file keeps two decimals: 83.456 is written as 83.46, so a time read back can differ slightly
// from the one still in memory.
std::string secondsText(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", seconds);
    return text;
}

// The keys a world's section and the overall section may hold; anything else is damage.
bool onlyKeys(ALLEGRO_CONFIG* config, const char* section, const std::vector<std::string>& keys) {
    ALLEGRO_CONFIG_ENTRY* entry = nullptr;
    for (const char* key = al_get_first_config_entry(config, section, &entry); key;
         key = al_get_next_config_entry(&entry)) {
        if (std::find(keys.begin(), keys.end(), key) == keys.end()) {
            return false;
        }
    }
    return true;
}

// A world named "<seed> <mobs>", or in the overall section by two keys.
bool parseWorldName(const std::string& seedText, const std::string& mobsText,
                    Records::World& world) {
    return NumberText::parseSeed(seedText, world.seed) && parseMobs(mobsText, world.mobs);
}

// Each of from's results that is better than into's goes into into: the faster victory, the
// more kills in a lost game.
void takeBetter(Records::World& into, const Records::World& from) {
    // Victory and loss are judged apart, so improving one leaves the other as it was. An equal
    // result changes nothing.
    if (from.hasVictory && (!into.hasVictory || from.fastestVictory < into.fastestVictory)) {
        into.hasVictory = true;
        into.fastestVictory = from.fastestVictory;
    }
    if (from.hasLoss && (!into.hasLoss || from.mostKills > into.mostKills)) {
        into.hasLoss = true;
        into.mostKills = from.mostKills;
    }
}

} // namespace

std::string Records::defaultPath(const char* xdgDataHome, const char* home) {
    return XdgPath::gameFile(xdgDataHome, home, "/.local/share", "records.ini");
}

// replays_ has to be declared after path_ in the class: members are initialised in declaration
// order, and the parameter path has already been moved from when replays_ needs it.
Records::Records(std::string path, std::string lockPath)
    : path_(std::move(path)), lockPath_(std::move(lockPath)), replays_(path_) {}

std::string Records::load() {
    if (path_.empty()) {
        told = true;
        return "records won't be kept: neither XDG_DATA_HOME nor HOME names a folder";
    }
    std::string problem;
    const std::string folder = KeptFile::folderOf(path_);
    if (!KeptFile::makeFolders(folder, problem)) {
        told = true;
        return "records not saved: cannot make the folder " + ErrorLine::quote(folder) + " (" +
               problem + "); each game's end tries again";
    }
    // Saves that a kill cut short left their temporaries behind.
    KeptFile::removeStaleTemporaries(path_);
    KeptFile::removeStaleTemporariesIn(replays_.folder(), ".replay");
    // This expects a Records that holds no worlds yet, because readWorld takes a world already in
    // kept_ for a duplicate and so for damage. No lock is needed to see a whole file, since
    // writers replace it by a rename.
    return readFile(*this);
}

// The contents go into into, but damage is noted on this object: setAside changes this one's told
// and damagedInPlace, even when into is the short-lived Records of a merge.
std::string Records::readFile(Records& into) {
    ALLEGRO_CONFIG* config = nullptr;
    std::string problem;
    const KeptFile::ReadResult result = KeptFile::read(path_, config, problem, largestFile);
    if (result == KeptFile::Missing) {
        return ""; // no file yet: the first game's end writes one
    }
    const bool whole = result == KeptFile::Read && into.read(config);
    if (config) {
        al_destroy_config(config);
    }
    // When the configuration could be loaded but read refused a value in it, problem is still
    // empty and the general wording is used.
    return whole ? "" : setAside(problem.empty() ? "a value it does not know" : problem);
}

// Another game may have written the file since it was read: its results join ours, the best
// of each world kept, so that no game's result is lost.
std::string Records::mergeFile(Records& file) {
    const std::string line = readFile(file);
    // file itself is not changed by the merge, because writeLocked later compares the waiting
    // replays with what was on disk. After a missing or damaged file it is empty, and nothing is
    // joined.
    for (const World& theirs : file.kept_) {
        World* ours = findWorld(theirs.seed, theirs.mobs);
        if (!ours) {
            kept_.push_back(theirs);
            continue;
        }
        takeBetter(*ours, theirs);
        ours->played = std::max(ours->played, theirs.played);
    }
    noteBest(file.bestVictory);
    noteBest(file.bestLoss);
    // Numbering goes on from the higher count, so the next game is the latest for both: with 9
    // here and 12 in the file, it gets 13.
    plays = std::max(plays, file.plays);
    return line;
}

void Records::noteBest(const World& world) {
    if (world.hasVictory &&
        (!bestVictory.hasVictory || world.fastestVictory < bestVictory.fastestVictory)) {
        // The world is copied rather than pointed to, since it may leave kept_ later while its
        // result remains the best overall.
        bestVictory = world;
    }
    if (world.hasLoss && (!bestLoss.hasLoss || world.mostKills > bestLoss.mostKills)) {
        bestLoss = world;
    }
}

bool Records::read(ALLEGRO_CONFIG* config) {
    ALLEGRO_CONFIG_SECTION* section = nullptr;
    for (const char* name = al_get_first_config_section(config, &section); name;
         name = al_get_next_config_section(&section)) {
        const std::string sectionName = name;
        bool good = false;
        if (sectionName.empty()) {
            good = onlyKeys(config, name, {}); // comments only
        } else if (sectionName == overallSection) {
            good = readOverall(config);
        } else if (sectionName.compare(0, std::strlen(worldPrefix), worldPrefix) == 0) {
            good = readWorld(config, name);
        }
        // Sections before the bad one have already filled these fields, so they are emptied again;
        // otherwise a merge would take in half of a damaged file.
        if (!good) {
            kept_.clear();
            bestVictory = World();
            bestLoss = World();
            plays = 0;
            return false;
        }
    }
    // A file edited to hold more worlds than are kept is cut down to the best of them.
    std::sort(kept_.begin(), kept_.end(), better);
    if ((int)kept_.size() > keptWorlds) {
        kept_.resize(keptWorlds);
    }
    return true;
}

bool Records::readWorld(ALLEGRO_CONFIG* config, const char* section) {
    const std::string name = std::string(section).substr(std::strlen(worldPrefix));
    const std::size_t space = name.find(' ');
    World world;
    // The name is split at its first space, so in "42 30 5" the mobs text is "30 5" and is
    // refused. Numbers are compared rather than text, so sections "7 30" and "007 30" count as the
    // same world twice, which is damage.
    if (space == std::string::npos ||
        !parseWorldName(name.substr(0, space), name.substr(space + 1), world) ||
        findWorld(world.seed, world.mobs) ||
        !onlyKeys(config, section, {"fastest_victory", "most_kills", "played"})) {
        return false;
    }
    const char* victory = al_get_config_value(config, section, "fastest_victory");
    const char* kills = al_get_config_value(config, section, "most_kills");
    const char* played = al_get_config_value(config, section, "played");
    world.hasVictory = victory != nullptr;
    world.hasLoss = kills != nullptr;
    unsigned long long order = 0;
    // A section needs its play number and at least one result. Kills may not exceed the world's
    // mobs: 31 in a world of 30 is damage.
    if ((!world.hasVictory && !world.hasLoss) ||
        (victory && !parseSeconds(victory, world.fastestVictory)) ||
        (kills && !parseCount(kills, world.mobs, world.mostKills)) || !played ||
        !NumberText::parse(played, 1ULL << 40, order)) {
        return false;
    }
    world.played = (unsigned long)order;
    plays = std::max(plays, world.played);
    // A loss without a kill is no record: an earlier version kept it as one.
    world.hasLoss = world.hasLoss && world.mostKills > 0;
    if (world.hasVictory || world.hasLoss) {
        kept_.push_back(world);
    }
    return true;
}

bool Records::readOverall(ALLEGRO_CONFIG* config) {
    if (!onlyKeys(config, overallSection,
                  {"fastest_victory", "fastest_victory_world", "most_kills", "most_kills_world"})) {
        return false;
    }
    // Each best is a value and the world it was made in, "<seed> <mobs>".
    auto best = [&](const char* key, World& world) {
        const char* value = al_get_config_value(config, overallSection, key);
        const char* where =
            al_get_config_value(config, overallSection, (std::string(key) + "_world").c_str());
        // Both keys missing means there is no such best yet, which is fine; one without the other
        // is damage.
        if (!value && !where) {
            return true;
        }
        const std::string whereText = where ? where : "";
        const std::size_t space = whereText.find(' ');
        return value && space != std::string::npos &&
               parseWorldName(whereText.substr(0, space), whereText.substr(space + 1), world);
    };
    // The worlds are read before the values because bestLoss.mobs, set here, is the upper limit
    // for the kills parsed below.
    if (!best("fastest_victory", bestVictory) || !best("most_kills", bestLoss)) {
        return false;
    }
    const char* victory = al_get_config_value(config, overallSection, "fastest_victory");
    const char* kills = al_get_config_value(config, overallSection, "most_kills");
    bestVictory.hasVictory = victory != nullptr;
    bestLoss.hasLoss = kills != nullptr;
    const bool good = (!victory || parseSeconds(victory, bestVictory.fastestVictory)) &&
                      (!kills || parseCount(kills, bestLoss.mobs, bestLoss.mostKills));
    bestLoss.hasLoss = bestLoss.hasLoss && bestLoss.mostKills > 0;
    return good;
}

std::string Records::setAside(const std::string& damage) {
    std::string problem;
    const std::string kept = KeptFile::keepAside(path_, problem);
    // An empty name means the file is still in its place. The flag then stops writeLocked from
    // replacing it, and told keeps the message from being repeated at every game's end.
    damagedInPlace = kept.empty();
    if (damagedInPlace) {
        const bool first = !told;
        told = true;
        return !first ? ""
                      : "records not saved: " + ErrorLine::quote(path_) + " is damaged (" + damage +
                            ") and cannot be kept aside (" + problem +
                            "); each game's end tries again";
    }
    return "the records file was damaged (" + damage + "); it is kept as " +
           ErrorLine::quote(kept) + " and a new one is started";
}

Records::World* Records::findWorld(unsigned int seed, int mobs) {
    for (World& world : kept_) {
        if (world.seed == seed && world.mobs == mobs) {
            return &world;
        }
    }
    return nullptr;
}

// The pointer leads into kept_, so it holds only until the records next change: adding, sorting or
// erasing worlds moves them.
const Records::World* Records::world(unsigned int seed, int mobs) const {
    return const_cast<Records*>(this)->findWorld(seed, mobs);
}

Records::Standing Records::standingOf(const Result& result) const {
    Standing standing;
    const World* known = world(result.seed, result.mobs);
    if (result.won) {
        // Only a strictly faster time is a record; 80 seconds against a kept 80 leaves that 80 as
        // the record to beat. When newRecord is false, known is not null and has a victory, which
        // makes the next lines' use of it valid.
        standing.newRecord = !known || !known->hasVictory || result.seconds < known->fastestVictory;
        standing.hasRecordToBeat = !standing.newRecord;
        standing.recordSeconds = standing.hasRecordToBeat ? known->fastestVictory : 0;
    } else {
        // A loss without a kill sets no record, and is no record to beat either.
        const bool hasLoss = known && known->hasLoss && known->mostKills > 0;
        // A loss is measured against losses alone, even when the world has been won. With 3 kills
        // kept, 4 is a record, while 3 or 0 shows 3 as the one to beat.
        standing.newRecord = result.kills > 0 && (!hasLoss || result.kills > known->mostKills);
        standing.hasRecordToBeat = !standing.newRecord && hasLoss;
        standing.recordKills = standing.hasRecordToBeat ? known->mostKills : 0;
    }
    return standing;
}

std::string Records::lockFile() const {
    if (path_.empty()) {
        return "";
    }
    if (lockPath_.empty()) {
        return KeptFile::lockPath(path_);
    }
    // The state folder may not be there yet; without it the lock is not held.
    std::string unused;
    KeptFile::makeFolders(KeptFile::folderOf(lockPath_), unused);
    return lockPath_;
}

std::string Records::add(const Result& result, Standing& standing, const ReplayOf& replayOf) {
    std::string line;
    // Another game sharing the file waits here until this one has written it, for a while.
    const FileLock lock(lockFile());
    // This second object has the same path but starts empty, and it shows what is on disk apart
    // from this game's own results. It takes no lock itself; the one above covers it.
    Records file(path_);
    if (!path_.empty() && !lock.busy()) {
        line = mergeFile(file);
    }
    // The standing is taken after the merge and before note: earlier it would miss another game's
    // record, later the result would be compared with itself and never be new.
    standing = standingOf(result);
    // A loss without a kill sets no record and names no replay: the file keeps what it had.
    const bool counts = result.won || result.kills > 0;
    if (counts) {
        note(result);
    }
    const std::string replay = replayOf ? replayOf(standing) : "";
    // A game that does not count still goes on when something is pending, so that an older result
    // gets its chance to be written.
    if (!counts && !hasPending()) {
        return line;
    }
    if (counts && !replay.empty() && !replays_.folder().empty() &&
        (standing.newRecord || !replays_.exists(result.seed, result.mobs))) {
        pendingReplays.push_back({result, replay});
    }
    // The result is already in kept_ by now, so nothing more has to be stored; unsaved only makes
    // hasPending true until a save succeeds.
    if (lock.busy()) {
        unsaved = true;
        return "records not saved yet: another game holds " + ErrorLine::quote(path_) +
               "; this game's result is kept and written at the next game's end";
    }
    return writeLocked(file, line);
}

std::string Records::savePending() {
    if (!hasPending() || path_.empty()) {
        return "";
    }
    const FileLock lock(lockFile());
    if (lock.busy()) {
        return "records not saved: another game still holds " + ErrorLine::quote(path_);
    }
    // The file is read afresh, as the game that held the lock may have changed it. Merging keeps
    // the better of both sides, so the waiting results cannot replace better ones.
    Records file(path_);
    const std::string line = mergeFile(file);
    return writeLocked(file, line);
}

void Records::note(const Result& result) {
    World* known = findWorld(result.seed, result.mobs);
    if (!known) {
        World fresh;
        fresh.seed = result.seed;
        fresh.mobs = result.mobs;
        kept_.push_back(fresh);
        known = &kept_.back();
    }
    // The count rises with each result noted, which lets better put the world played last first
    // among equals.
    known->played = ++plays;
    World outcome;
    outcome.hasVictory = result.won;
    outcome.fastestVictory = result.seconds;
    outcome.hasLoss = !result.won;
    outcome.mostKills = result.kills;
    takeBetter(*known, outcome);
    // The world is passed rather than outcome, which has no seed or mobs filled in.
    noteBest(*known);
    // A copy is needed because known points into kept_, and dropWeakest sorts and erases there;
    // the pointer would soon lead to another world.
    const World played = *known;
    dropWeakest(played);
}

std::string Records::writeLocked(const Records& file, std::string line) {
    // A replay is the world's record replay only while its result beats what the file holds
    // now: another game may have set a better one since this game ended.
    for (const PendingReplay& pending : pendingReplays) {
        const Result& result = pending.result;
        std::string problem;
        // Say a 90 second victory waited while another game saved one of 80: the file's standing
        // is not a new record, and the replay already there stays. line.empty() comes last so that
        // the write is tried even when an earlier message takes the one line.
        if ((file.standingOf(result).newRecord || !replays_.exists(result.seed, result.mobs)) &&
            !KeptFile::writeBytes(replays_.path(result.seed, result.mobs), pending.bytes,
                                  problem) &&
            line.empty()) {
            line = "the record's replay cannot be kept as " +
                   ErrorLine::quote(replays_.path(result.seed, result.mobs)) + ": " + problem;
        }
    }
    // The list is emptied whether or not the writes succeeded, so each waiting replay is tried
    // once.
    pendingReplays.clear();
    if (path_.empty() || damagedInPlace) {
        return line; // a damaged file that could not be kept aside is never overwritten
    }
    // A full disk or a folder taken away may come back: every game's end tries again, and
    // the player hears of it once until a write succeeds.
    std::string problem;
    const bool saved = save(problem);
    if (!saved && !told && line.empty()) {
        line = "records not saved: cannot write " + ErrorLine::quote(path_) + " (" + problem +
               "); each game's end tries again";
    }
    told = !saved;
    unsaved = !saved;
    if (saved) {
        // Replays are removed only after the new records file is in place; after a failed save the
        // old file still lists its worlds, and their replays must remain. The pointer from world()
        // serves as yes or no.
        replays_.dropAllBut([this](unsigned int seed, int mobs) { return world(seed, mobs); });
    }
    return line;
}

void Records::dropWeakest(const World& keep) {
    std::sort(kept_.begin(), kept_.end(), better);
    // The world just played always stays, so that its result can be beaten next time.
    while ((int)kept_.size() > keptWorlds) {
        // With the list sorted best first, the last world leaves. If that is the one to keep, its
        // neighbour goes instead: of 101 worlds with the kept one at index 100, index 99 is
        // erased.
        auto weakest = kept_.end() - 1;
        if (weakest->seed == keep.seed && weakest->mobs == keep.mobs) {
            --weakest;
        }
        kept_.erase(weakest);
    }
}

bool Records::better(const World& a, const World& b) {
    // A victory counts as all the world's mobs. Beating 30 mobs therefore ties with 30 kills lost
    // among 50, and the next test puts the victory first. Full ties give false both ways, as
    // std::sort requires.
    auto killed = [](const World& w) { return w.hasVictory ? w.mobs : w.mostKills; };
    if (killed(a) != killed(b)) {
        return killed(a) > killed(b);
    }
    if (a.hasVictory != b.hasVictory) {
        return a.hasVictory;
    }
    if (a.hasVictory && a.fastestVictory != b.fastestVictory) {
        return a.fastestVictory < b.fastestVictory;
    }
    return a.played > b.played;
}

std::vector<Records::World> Records::worlds() const {
    // mergeFile appends without sorting, so the order is made here, on a copy that leaves kept_ as
    // it is.
    std::vector<World> sorted = kept_;
    std::sort(sorted.begin(), sorted.end(), better);
    return sorted;
}

ALLEGRO_CONFIG* Records::toConfig() const {
    ALLEGRO_CONFIG* config = al_create_config();
    al_add_config_comment(config, "", "Mirelock's records: rewritten at the end of every game.");
    // Value and world are written together, since readOverall refuses one without the other. They
    // come from the separate bests, so they survive when their world is no longer among those
    // kept.
    if (bestVictory.hasVictory) {
        al_set_config_value(config, overallSection, "fastest_victory",
                            secondsText(bestVictory.fastestVictory).c_str());
        al_set_config_value(
            config, overallSection, "fastest_victory_world",
            (std::to_string(bestVictory.seed) + " " + std::to_string(bestVictory.mobs)).c_str());
    }
    if (bestLoss.hasLoss) {
        al_set_config_value(config, overallSection, "most_kills",
                            std::to_string(bestLoss.mostKills).c_str());
        al_set_config_value(
            config, overallSection, "most_kills_world",
            (std::to_string(bestLoss.seed) + " " + std::to_string(bestLoss.mobs)).c_str());
    }
    for (const World& world : worlds()) {
        const std::string section = worldSection(world.seed, world.mobs);
        if (world.hasVictory) {
            al_set_config_value(config, section.c_str(), "fastest_victory",
                                secondsText(world.fastestVictory).c_str());
        }
        if (world.hasLoss) {
            al_set_config_value(config, section.c_str(), "most_kills",
                                std::to_string(world.mostKills).c_str());
        }
        // played is written for every world because readWorld treats a section without it as
        // damage.
        al_set_config_value(config, section.c_str(), "played",
                            std::to_string(world.played).c_str());
    }
    return config;
}

bool Records::save(std::string& problem) {
    // toConfig hands over a new configuration, which is destroyed here whether or not the write
    // succeeded.
    ALLEGRO_CONFIG* config = toConfig();
    const bool saved = KeptFile::write(path_, config, problem);
    al_destroy_config(config);
    return saved;
}
