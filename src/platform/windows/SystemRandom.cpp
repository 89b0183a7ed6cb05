/*
 * Fills seed with random bytes from the system's generator; true on status zero.
 */
#include "platform/SystemRandom.h"

#include <windows.h>

#include <bcrypt.h>

bool SystemRandom::fill(unsigned int& seed) {
    return BCryptGenRandom(nullptr, (PUCHAR)&seed, sizeof seed, BCRYPT_USE_SYSTEM_PREFERRED_RNG) ==
           0;
}
