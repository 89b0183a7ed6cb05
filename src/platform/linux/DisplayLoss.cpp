#include "platform/DisplayLoss.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

#include <X11/Xlib.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <pthread.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstddef>

namespace {

std::atomic_flag endReported = ATOMIC_FLAG_INIT;

// Where the main thread is: between frames, in a frame, or held while the game is kept.
enum FrameState { BetweenFrames, InFrame, Keeping };
std::atomic<int> frameState{InFrame};
std::function<void()> lastWords;
pthread_t mainThread;

// The game's files, written while the main thread cannot change the game: it is between
// frames, and stays there. The main thread itself may keep only from between frames.
void keepTheGame() {
    if (!lastWords) {
        return;
    }
    const bool onMainThread = pthread_equal(pthread_self(), mainThread) != 0;
    for (int waited = 0;; waited++) {
        int expected = BetweenFrames;
        if (frameState.compare_exchange_strong(expected, Keeping)) {
            break;
        }
        // A frame lasts a few milliseconds, tens on a busy machine: the end waits at most
        // 200 for it.
        if (onMainThread || waited >= 2000) {
            return;
        }
        usleep(100);
    }
    lastWords();
}

// Other threads may be anywhere: the main thread is held between frames while the game's files
// are written, then the process ends at once (_exit), exactly once.
[[noreturn]] void endProcess(const char* line, size_t length) {
    if (!endReported.test_and_set()) {
        ssize_t written = write(STDERR_FILENO, line, length);
        (void)written;
        keepTheGame();
        _exit(1);
    }
    // Another thread got here first and is ending the process.
    for (;;) {
        pause();
    }
}

// Xlib requires that this never return.
int onConnectionLost(Display*) {
    static const char line[] = "mirelock: lost the connection to the display\n";
    endProcess(line, sizeof line - 1);
}

// Typically the game's window destroyed under it while another of its connections draws.
int onRequestRefused(Display*, XErrorEvent* error) {
    char line[128];
    int length = std::snprintf(line, sizeof line,
                               "mirelock: lost the display (X error %d on request %d.%d)\n",
                               error->error_code, error->request_code, error->minor_code);
    endProcess(line, length > 0 && (size_t)length < sizeof line ? (size_t)length : 0);
}

} // namespace

// The process is gone only once every one of its threads has run to its end, and a thread of
// the lowest priority waits seconds for that on a busy machine. Mesa lowers the threads that
// write its shader cache so (which no process can undo without privilege), and the cache saves
// most of a warm start's compiling. A system call filter answers a request of the game's own
// threads for a lower priority (a positive nice value) as done, leaving the thread where it is;
// every other system call, and every other request, goes through. Threads made later inherit
// the filter; those there already are given it too.
namespace {

void keepThreadsFromLoweringThemselves() {
#if defined(__x86_64__)
    const unsigned int architecture = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
    const unsigned int architecture = AUDIT_ARCH_AARCH64;
#else
    const unsigned int architecture = 0;
#endif
    if (architecture == 0) {
        return;
    }
    // The low 32 bits of an argument, on a little-endian machine.
    const auto argument = [](int index) {
        return (unsigned int)(offsetof(struct seccomp_data, args) + index * sizeof(__u64));
    };
    const unsigned int asIfDone = SECCOMP_RET_ERRNO | 0;
    struct sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(struct seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, architecture, 0, 7),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(struct seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_setpriority, 0, 5),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, argument(0)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, PRIO_PROCESS, 0, 3),
        // A nice value of 1 to 19 asks for less; 0 and below (unsigned: from 2^31) do not.
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, argument(2)),
        BPF_JUMP(BPF_JMP | BPF_JGT | BPF_K, 0x7fffffffu, 1, 0),
        BPF_JUMP(BPF_JMP | BPF_JGE | BPF_K, 1, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_RET | BPF_K, asIfDone),
    };
    struct sock_fprog program = {(unsigned short)(sizeof filter / sizeof filter[0]), filter};
    // Without the filter (an older kernel, a sandbox that forbids it) the game runs as before.
    if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0) {
        syscall(SYS_seccomp, SECCOMP_SET_MODE_FILTER, SECCOMP_FILTER_FLAG_TSYNC, &program);
    }
}

} // namespace

void endProcessWhenDisplayIsLost() {
    keepThreadsFromLoweringThemselves();
    XSetIOErrorHandler(onConnectionLost);
    XSetErrorHandler(onRequestRefused);
}

void keepGameWhenDisplayIsLost(std::function<void()> keep) {
    mainThread = pthread_self();
    lastWords = std::move(keep);
}

void markBetweenFrames(bool between) {
    if (between) {
        frameState.store(BetweenFrames);
        return;
    }
    int expected = BetweenFrames;
    while (!frameState.compare_exchange_weak(expected, InFrame) && expected != InFrame) {
        if (expected == Keeping) {
            for (;;) {
                pause(); // the process ends once the game is kept
            }
        }
        expected = BetweenFrames;
    }
}
