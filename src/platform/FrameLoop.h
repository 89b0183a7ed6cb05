#pragma once

#include <functional>

// Who runs the frames, one version per system: on the desktop a loop that waits for the frame
// timer's tick; in a browser the browser itself, one frame an animation frame, since a page
// that never returns to it shows nothing.
class FrameLoop {
  public:
    // Runs frame until it returns false, then end, whose value is the program's status. On the
    // desktop that is run's value; in a browser run hands the frames to the browser and
    // never returns, and the page is told the status when the frames end.
    static int run(const std::function<bool()>& frame, const std::function<int()>& end);
    // Whether a frame waits for the timer's tick before it runs (the desktop), rather than
    // being called in time by the system (a browser).
    static bool framesWaitForTicks();
};
