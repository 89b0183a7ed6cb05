#pragma once

#include <cstdint>

// xorshift32: tiny and identical on every platform, unlike rand(), so the generators write the
// same files on every machine.
struct Xorshift32 {
    uint32_t state;
    uint32_t next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }
};
