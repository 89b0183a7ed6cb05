// A measuring aid, not part of the game: preloaded into a program (LD_PRELOAD), it counts
// every malloc, calloc and realloc of the process (the renderer's, Mesa's, nearly all of
// them in a game frame) with their bytes, and every OpenGL drawing the program asks for
// (glDrawArrays, glDrawElements, and glEnd for what glBegin began). The benchmarks read the counts
// through mirelock_alloc_counts when it is there (bench/frame_bench.cpp).

#include <dlfcn.h>

#include <atomic>
#include <cstddef>

extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* memory, size_t size);
}

namespace {

std::atomic<long> calls{0};
std::atomic<long> bytes{0};
std::atomic<long> draws{0};

using DrawArrays = void (*)(unsigned, int, int);
using DrawElements = void (*)(unsigned, int, unsigned, const void*);
using End = void (*)();

} // namespace

extern "C" {

void* malloc(size_t size) {
    calls.fetch_add(1, std::memory_order_relaxed);
    bytes.fetch_add((long)size, std::memory_order_relaxed);
    return __libc_malloc(size);
}

void* calloc(size_t count, size_t size) {
    calls.fetch_add(1, std::memory_order_relaxed);
    bytes.fetch_add((long)(count * size), std::memory_order_relaxed);
    return __libc_calloc(count, size);
}

void* realloc(void* memory, size_t size) {
    calls.fetch_add(1, std::memory_order_relaxed);
    bytes.fetch_add((long)size, std::memory_order_relaxed);
    return __libc_realloc(memory, size);
}

void glDrawArrays(unsigned mode, int first, int count) {
    static const DrawArrays next = (DrawArrays)dlsym(RTLD_NEXT, "glDrawArrays");
    draws.fetch_add(1, std::memory_order_relaxed);
    next(mode, first, count);
}

void glDrawElements(unsigned mode, int count, unsigned type, const void* indices) {
    static const DrawElements next = (DrawElements)dlsym(RTLD_NEXT, "glDrawElements");
    draws.fetch_add(1, std::memory_order_relaxed);
    next(mode, count, type, indices);
}

void glEnd() {
    static const End next = (End)dlsym(RTLD_NEXT, "glEnd");
    draws.fetch_add(1, std::memory_order_relaxed);
    next();
}

// The counts so far: allocations, their bytes, drawings.
void mirelock_alloc_counts(long* allocations, long* allocatedBytes, long* drawings) {
    *allocations = calls.load();
    *allocatedBytes = bytes.load();
    *drawings = draws.load();
}
}
