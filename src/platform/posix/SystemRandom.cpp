#include "platform/SystemRandom.h"

#include <cstddef>

#include <sys/random.h>

bool SystemRandom::fill(unsigned int& seed) {
    // The system's random source: the kernel's on Linux, the browser's crypto on the web.
    return getentropy(&seed, sizeof seed) == 0;
}
