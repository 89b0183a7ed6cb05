#include "actors/GameRandom.h"

GameRandom::GameRandom(unsigned int seed) {
    // The multiplicative generator fills the words, as the C library's srand does; a seed of 0
    // counts as 1 there too.
    int32_t word = seed == 0 ? 1 : (int32_t)seed;
    ring[0] = (uint32_t)word;
    for (int i = 1; i < words; i++) {
        // 16807 * word % (2^31 - 1) without overflow (Schrage's method).
        const int32_t high = word / 127773;
        const int32_t low = word % 127773;
        word = 16807 * low - 2836 * high;
        if (word < 0) {
            word += 2147483647;
        }
        ring[i] = (uint32_t)word;
    }
    // The C library writes first into the fourth word, adding the first.
    front = 3;
    for (int i = 0; i < 310; i++) {
        next();
    }
}

int GameRandom::next() {
    // r[i] = r[i - 31] + r[i - 3]: the oldest word is replaced by the new one.
    const int third = (front + words - 3) % words;
    const uint32_t value = ring[front] + ring[third];
    ring[front] = value;
    front = (front + 1) % words;
    return (int)(value >> 1);
}

uint64_t GameRandom::stateHash() const {
    // FNV-1a over the words from the oldest.
    uint64_t hash = 14695981039346656037ull;
    for (int i = 0; i < words; i++) {
        uint32_t word = ring[(front + i) % words];
        for (int byte = 0; byte < 4; byte++) {
            hash = (hash ^ (word & 0xff)) * 1099511628211ull;
            word >>= 8;
        }
    }
    return hash;
}
