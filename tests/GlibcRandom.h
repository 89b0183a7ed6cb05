#pragma once

#include <cstdint>

// The GNU C library's rand() as a reference the tests can hold on any system: its additive
// feedback generator of degree 31 (srandom_r and random_r of glibc's random_r.c, TYPE_3), so
// a test that replays the game's draws needs no glibc. GameRandom's test checks it against
// numbers glibc gives, and against rand() itself where the C library is glibc.
class GlibcRandom {
  public:
    explicit GlibcRandom(unsigned int seed = 1) { srand(seed); }

    void srand(unsigned int seed) {
        if (seed == 0) {
            seed = 1;
        }
        state[0] = (int32_t)seed;
        int32_t word = (int32_t)seed;
        for (int i = 1; i < degree; i++) {
            // 16807 * word % 2147483647 without overflowing 31 bits.
            const long hi = word / 127773;
            const long lo = word % 127773;
            word = (int32_t)(16807 * lo - 2836 * hi);
            if (word < 0) {
                word += 2147483647;
            }
            state[i] = word;
        }
        front = separation;
        rear = 0;
        for (int discard = 0; discard < 10 * degree; discard++) {
            rand();
        }
    }

    int rand() {
        const uint32_t value = (uint32_t)state[front] + (uint32_t)state[rear];
        state[front] = (int32_t)value;
        front = (front + 1) % degree;
        rear = (rear + 1) % degree;
        return (int)(value >> 1);
    }

  private:
    static const int degree = 31;
    static const int separation = 3;
    int32_t state[degree] = {};
    int front = separation;
    int rear = 0;
};
