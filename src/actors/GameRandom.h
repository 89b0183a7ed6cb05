#pragma once

#include <cstdint>

// The random stream of one game: the same numbers, bit for bit, as the C library's rand()
// after srand(seed) gives on a GNU system (an additive feedback generator of 31 words seeded
// by a multiplicative one), so that a seed names the same world on any machine. Owned by the
// game's world; nothing outside the game draws from it.
class GameRandom {
  public:
    // The largest number next() gives (the C library's RAND_MAX there).
    static constexpr int largest = 2147483647;

    explicit GameRandom(unsigned int seed);

    // The next number, 0 to largest.
    int next();

    // The generator's whole state folded into one number, for comparing two runs of a game.
    uint64_t stateHash() const;

  private:
    static constexpr int words = 31;
    // The last 31 words of the sequence; front is the index of the oldest.
    uint32_t ring[words];
    int front = 0;
};
