#pragma once

#include <functional>
#include <string>

#include "store/Records.h"

class WorldFrame;

// The records' side of one game at a time: the seed its world was built from, and its result
// added to the records once, whether the game ended or was left before its end, together with
// its replay.
class GameRecord {
  public:
    // The game's replay as bytes, finished and kept as the last game by whoever gives it;
    // empty when there is none to keep.
    using ReplayBytes = std::function<std::string()>;

    // Where the results go; lent, may be null (no records).
    void setRecords(Records* sRecords) { records = sRecords; }
    // A new game, built from the seed.
    void begin(unsigned int sSeed);
    unsigned int seed() const { return seed_; }
    // The game is left before its end (for the menu, or to play its world again): it counts
    // as lost, with the player's kills so far, and its replay is kept. Nothing when its result
    // is in already.
    void leave(const WorldFrame& frame, const ReplayBytes& replay);
    // Once the game has ended, won or lost: its result goes into the records, the ending
    // names the world and tells the records, and the replay, ending with those words, is kept
    // at once (as the world's record replay when it set the record).
    void noteEnd(WorldFrame& frame, const ReplayBytes& replay);

  private:
    void add(const WorldFrame& frame, WorldFrame* ending, bool won, double seconds,
             const ReplayBytes& replay);

    Records* records = nullptr;
    unsigned int seed_ = 0;
    // The current game's result has gone into the records.
    bool recorded = false;
};
