#pragma once

#include <string>

// Whole numbers as the command line, the settings and records files and the world tool write
// them: digits only, no sign, no spaces, any number of leading zeros.
class NumberText {
  public:
    // The largest seed: every unsigned 32-bit value names a world.
    static constexpr unsigned long long largestSeed = 4294967295ULL;

    // A whole number of digits only, at most largest.
    static bool parse(const std::string& text, unsigned long long largest,
                      unsigned long long& value);
    // A world's seed, 0 to 4294967295, as the game and mirelock-worldgen take it.
    static bool parseSeed(const std::string& text, unsigned int& seed);
};
