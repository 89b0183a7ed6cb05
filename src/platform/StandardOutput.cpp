/*
 * Turns lost output into a failing exit status.
 */
#include "platform/StandardOutput.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

int StandardOutput::finish(const char* program, int status) {
    errno = 0;
    const bool flushed = std::fflush(stdout) == 0;
    const int error = errno;
    // The stream's error flag also catches an earlier failed write, when this flush succeeds and
    // errno may be 0.
    if (flushed && !std::ferror(stdout)) {
        return status;
    }
    std::fprintf(stderr, "%s: cannot write to standard output: %s\n", program,
                 std::strerror(error ? error : EIO));
    return status != 0 ? status : 1;
}
