#include "platform/DisplayLoss.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

#include <X11/Xlib.h>
#include <pthread.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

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
// most of a warm start's compiling: the game, which exports this in place of the C library's,
// keeps each of its threads at the priority it has and leaves every other request to the
// system.
extern "C" int setpriority(__priority_which_t which, id_t who, int prio) noexcept {
    // A thread of this process: the caller (0 or its id) or the first thread.
    const bool ownThread =
        which == PRIO_PROCESS && (who == 0 || (pid_t)who == gettid() || (pid_t)who == getpid());
    if (ownThread && prio > getpriority(which, who)) {
        return 0;
    }
    return (int)syscall(SYS_setpriority, which, who, prio);
}

void endProcessWhenDisplayIsLost() {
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
