#pragma once

// The seed each game's world is built from: the one chosen on the command line for every
// game, or a fresh one for each game from the system's random source. Either way the game's
// world and every draw of its game come from a stream seeded with it, the world that
// mirelock-worldgen prints for it, so any world met can be named and played again.
class WorldSeed {
  public:
    // Every game of this run is built from seed.
    void fix(unsigned int seed);
    bool fixed() const { return fixed_; }
    // The seed of the next game.
    unsigned int next();
    // A seed from the system's random source.
    static unsigned int fresh();

  private:
    bool fixed_ = false;
    unsigned int seed_ = 0;
};
