#include "store/WorldSeed.h"

#include <chrono>

#include "platform/SystemRandom.h"

void WorldSeed::fix(unsigned int seed) {
    fixed_ = true;
    seed_ = seed;
}

unsigned int WorldSeed::next() {
    return fixed_ ? seed_ : fresh();
}

unsigned int WorldSeed::fresh() {
    unsigned int seed = 0;
    if (SystemRandom::fill(seed)) {
        return seed;
    }
    // A system without a random source: the clock still gives a different world each time.
    return (unsigned int)std::chrono::steady_clock::now().time_since_epoch().count() ^
           (unsigned int)std::chrono::system_clock::now().time_since_epoch().count();
}
