#pragma once

#include <string>
#include <vector>

#include "store/Records.h"

// The records as the player reads them: the lines under a game's ending and the listing that
// mirelock --records prints. Times read as minutes, seconds and tenths (GameTime).
class RecordsText {
  public:
    // The line a game's end shows about the records: "New record", "Record to beat: 1:23.4"
    // after a victory, "Record to beat: 12 kills" after a loss; empty when there is neither.
    static std::string standingLine(const Records::Standing& standing, bool won);
    // The lines under a game's ending: the world's name, to play it again, and what the game
    // did to the records.
    static std::vector<std::string> endNotes(unsigned int seed, const Records::Standing& standing,
                                             bool won);
    // The line naming a game's world, "World 3817290451", for playing it again with --seed.
    static std::string world(unsigned int seed);
    // Every record, one line each, for the command line.
    static std::string listing(const Records& records);
};
