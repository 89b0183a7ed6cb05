// A measuring aid for the game's frame rate, not part of the game: preloaded into a program
// (LD_PRELOAD), it passes every al_flip_display on to Allegro and then writes the monotonic
// time of the flip and the CPU time the process (all its threads) has used so far, in
// seconds, one line each, to the file named by MIRELOCK_FLIP_LOG. e2e/measure_frames.py and
// e2e/measure_startup.py read the lines against the same clock.

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

using Flip = void (*)();

FILE* openLog() {
    const char* path = std::getenv("MIRELOCK_FLIP_LOG");
    return path ? std::fopen(path, "w") : nullptr;
}

} // namespace

extern "C" void al_flip_display() {
    static const Flip allegroFlip = (Flip)dlsym(RTLD_NEXT, "al_flip_display");
    static FILE* const log = openLog();
    allegroFlip();
    if (log) {
        timespec now;
        timespec cpu;
        clock_gettime(CLOCK_MONOTONIC, &now);
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu);
        std::fprintf(log, "%lld.%09ld %lld.%09ld\n", (long long)now.tv_sec, now.tv_nsec,
                     (long long)cpu.tv_sec, cpu.tv_nsec);
        std::fflush(log);
    }
}
