#pragma once

#include <cstdint>
#include <list>

class Entity;
class GameRandom;
class WorldFrame;

// A 64-bit fingerprint of a game's state, to tell whether two runs of one game agree: every
// actor in list order (where it stands, its health, its shots and its bullets), the frame's
// counts and outcome, the game time and the random stream. Numbers go in by their bits.
class StateHash {
  public:
    static uint64_t ofGame(const WorldFrame& frame, const std::list<Entity*>& actors,
                           const GameRandom& random);

    void add(uint64_t value);
    void add(double value);
    uint64_t value() const { return hash; }

  private:
    // FNV-1a, a byte at a time.
    uint64_t hash = 14695981039346656037ull;
};
