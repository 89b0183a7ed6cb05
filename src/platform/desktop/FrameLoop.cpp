/*
 * Calls frame until it returns false, then returns end's status.
 */
#include "platform/FrameLoop.h"

int FrameLoop::run(const std::function<bool()>& frame, const std::function<int()>& end) {
    while (frame()) {
    }
    return end();
}

bool FrameLoop::framesWaitForTicks() {
    return true;
}
