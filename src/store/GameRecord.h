#pragma once

#include "store/Records.h"

class WorldFrame;

// The records' side of one game at a time: the seed its world was built from, and its result
// added to the records once, whether the game ended or was left before its end.
class GameRecord {
  public:
    // Where the results go; lent, may be null (no records).
    void setRecords(Records* sRecords) { records = sRecords; }
    // A new game, built from the seed.
    void begin(unsigned int sSeed);
    unsigned int seed() const { return seed_; }
    // The game is left before its end (for the menu, or to play its world again): it counts
    // as lost, with the player's kills so far. Nothing when its result is in already.
    void leave(const WorldFrame& frame);
    // Once the game has ended, won or lost: its result goes into the records and the ending
    // names the world and tells the records.
    void noteEnd(WorldFrame& frame);
    // Where the game's replay is kept as its world's record: empty unless its result set a
    // new record in the records.
    std::string recordReplayPath() const;

  private:
    void add(const WorldFrame& frame, bool won, double seconds);

    Records* records = nullptr;
    unsigned int seed_ = 0;
    int mobs_ = 0;
    // The current game's result has gone into the records.
    bool recorded = false;
    Records::Standing standing;
};
