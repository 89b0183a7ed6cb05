#include "store/WorldSeed.h"

#include <chrono>

#include <sys/random.h>

void WorldSeed::fix(unsigned int seed) {
    fixed_ = true;
    seed_ = seed;
}

unsigned int WorldSeed::next() {
    return fixed_ ? seed_ : fresh();
}

unsigned int WorldSeed::fresh() {
    unsigned int seed = 0;
    if (getrandom(&seed, sizeof seed, 0) == (ssize_t)sizeof seed) {
        return seed;
    }
    // A kernel without getrandom: the clock still gives a different world each time.
    return (unsigned int)std::chrono::steady_clock::now().time_since_epoch().count() ^
           (unsigned int)std::chrono::system_clock::now().time_since_epoch().count();
}
