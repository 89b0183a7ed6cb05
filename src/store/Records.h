#pragma once

#include <functional>
#include <string>
#include <vector>

#include <allegro5/allegro.h>

#include "store/RecordReplays.h"

// The player's records, kept between runs in an Allegro configuration file (records.ini in
// $XDG_DATA_HOME/mirelock): for each world, named by its seed and its number of mobs, the
// fastest victory and the most kills in a lost game, and the best of each over all worlds.
// At each game's end the file is read again under a lock, so that the results of another game
// sharing it join this one's, and rewritten whole into a temporary file that is then renamed
// over it, so it is never half written. A damaged file is moved aside, never deleted. At most
// keptWorlds worlds are kept: when a new one comes in, the one with the weakest results leaves.
class Records {
  public:
    static constexpr int keptWorlds = 100;
    // A file larger than this is not a records file: it is treated as damaged.
    static constexpr long largestFile = 1 << 20;

    // How one game ended.
    struct Result {
        unsigned int seed;
        int mobs;
        bool won;
        double seconds; // game time, for a victory
        int kills;      // the player's own kills
    };

    // The best results of one world. played orders the worlds by when they were last played.
    struct World {
        unsigned int seed = 0;
        int mobs = 0;
        bool hasVictory = false;
        double fastestVictory = 0;
        bool hasLoss = false;
        int mostKills = 0;
        unsigned long played = 0;
    };

    // What the end of a game shows about the records.
    struct Standing {
        bool newRecord = false;
        // The world's record that was not beaten; false when there was none to beat.
        bool hasRecordToBeat = false;
        double recordSeconds = 0; // for a victory
        int recordKills = 0;      // for a loss
    };

    // The file's path: $XDG_DATA_HOME/mirelock/records.ini, or with XDG_DATA_HOME unset, empty
    // or relative, $HOME/.local/share/mirelock/records.ini. Empty when neither can be had.
    static std::string defaultPath(const char* xdgDataHome, const char* home);

    // lockPath: the lock a game's end takes while it merges; empty for one beside the file
    // (its target's path + ".lock").
    explicit Records(std::string path, std::string lockPath = "");
    Records(const Records&) = delete;
    Records& operator=(const Records&) = delete;

    // Reads the file. Returns the one line to tell the player, or an empty string: a damaged
    // file set aside (naming where), or that records are not saved (the folder cannot be
    // made). A missing file is an empty set of records.
    std::string load();

    // Adds a game's result to the records and to what the file holds now, and writes the
    // file. standing tells what the game's end shows. Returns the line to tell the player: a
    // damaged file kept aside, or the first time in a row the file cannot be written (each
    // call tries again); else an empty string.
    // replayOf, when given, is asked once the standing is known, under the lock, for the game's
    // replay (it may set the ending's words from the standing first): the bytes of the world's
    // record replay, written there when the result is the world's record in the file as it is
    // at that moment, or when the world has no record replay yet. When another game holds the
    // file longer than FileLock's wait, the result and its replay are kept in memory, the line
    // says so, and the next save writes them.
    using ReplayOf = std::function<std::string(const Standing&)>;
    std::string add(const Result& result, Standing& standing, const ReplayOf& replayOf = nullptr);
    // Writes what an earlier add kept in memory because the file was held; the line to tell the
    // player, or an empty one. Nothing to do: nothing written.
    std::string savePending();
    bool hasPending() const { return unsaved || !pendingReplays.empty(); }

    // What the game's end would show for this result, without adding it.
    Standing standingOf(const Result& result) const;

    // False while the records cannot be written: the last write failed, or a damaged file
    // could not be kept aside.
    bool kept() const { return !told && !damagedInPlace && !path_.empty(); }
    const std::string& path() const { return path_; }
    // The replays beside the file: each world kept has the replay of its record.
    const RecordReplays& replays() const { return replays_; }
    // The worlds kept, best first.
    std::vector<World> worlds() const;
    const World* world(unsigned int seed, int mobs) const;
    // The best over all worlds, including worlds no longer kept; null when none yet.
    const World* fastestVictory() const { return bestVictory.hasVictory ? &bestVictory : nullptr; }
    const World* mostKills() const { return bestLoss.hasLoss ? &bestLoss : nullptr; }

    // Whether a's results are better than b's: more mobs killed (a victory kills them all),
    // then a victory before a loss, then a faster victory, then the one played last.
    static bool better(const World& a, const World& b);

  private:
    // What the file held when it could be read whole; false when it is damaged.
    bool read(ALLEGRO_CONFIG* config);
    bool readWorld(ALLEGRO_CONFIG* config, const char* section);
    bool readOverall(ALLEGRO_CONFIG* config);
    // Reads the file into into; a damaged file goes aside. The line to tell the player.
    std::string readFile(Records& into);
    std::string mergeFile(Records& file);
    // Under the lock, with file as it is on disk (merged in): the record replays kept, then the
    // records file. The line to tell the player.
    std::string writeLocked(const Records& file, std::string line);
    void note(const Result& result);
    void noteBest(const World& world);
    // The damaged file goes aside under the first free name of records.ini.bad, .bad.2, ...
    std::string setAside(const std::string& damage);
    bool save(std::string& problem);
    ALLEGRO_CONFIG* toConfig() const;
    void dropWeakest(const World& keep);
    World* findWorld(unsigned int seed, int mobs);

    std::string path_;
    std::string lockPath_;
    // The lock file of the records: the one given, its folder made, else beside the file.
    std::string lockFile() const;
    RecordReplays replays_;
    // The file is damaged and could not be kept aside: it must not be overwritten.
    bool damagedInPlace = false;
    // The player has been told that the records cannot be written.
    bool told = false;
    std::vector<World> kept_;
    World bestVictory;
    World bestLoss;
    unsigned long plays = 0;
    // Results added while another game held the file, not yet written.
    bool unsaved = false;
    struct PendingReplay {
        Result result;
        std::string bytes;
    };
    // Record replays waiting for the lock, each checked against the file when it is written.
    std::vector<PendingReplay> pendingReplays;
};
