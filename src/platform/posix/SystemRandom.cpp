#include "platform/SystemRandom.h"

#include <sys/random.h>

bool SystemRandom::fill(unsigned int& seed) {
    return getrandom(&seed, sizeof seed, 0) == (ssize_t)sizeof seed;
}
