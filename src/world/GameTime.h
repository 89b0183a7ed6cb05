#pragma once

#include <string>

// A game's time as the player reads it, the same on the end screen and in the records.
class GameTime {
  public:
    // Minutes, seconds and tenths, rounded to the nearest tenth: "1:23.4".
    static std::string text(double seconds);
};
