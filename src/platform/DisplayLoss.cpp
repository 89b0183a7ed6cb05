#include "platform/DisplayLoss.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

#include <X11/Xlib.h>
#include <unistd.h>

namespace {

std::atomic_flag endReported = ATOMIC_FLAG_INIT;

// Other threads may be anywhere, holding any lock: write and _exit only, and exactly once.
[[noreturn]] void endProcess(const char* line, size_t length) {
    if (!endReported.test_and_set()) {
        ssize_t written = write(STDERR_FILENO, line, length);
        (void)written;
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

void endProcessWhenDisplayIsLost() {
    // The process is gone only once every one of its threads has run to its end. Mesa's
    // shader cache writes from a thread of the lowest priority, which a busy machine leaves
    // waiting for seconds after _exit; without the cache there is no such thread.
    setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
    XSetIOErrorHandler(onConnectionLost);
    XSetErrorHandler(onRequestRefused);
}
