#pragma once

// When the window or the connection to the X server goes away (the window's client killed by
// the desktop, the server gone), Xlib's own handlers print several lines and call exit() from
// whichever thread noticed, often the library's event thread; the exit path then waits on the
// main thread, itself stuck in Xlib, and the process hangs or crashes. Instead the process
// prints one line to stderr and ends at once with status 1. A request the server refuses is
// as fatal as with Xlib's handler, and ends the same way.
//
// Installed once, right after the library is installed and before a display is made. The
// end is prompt as long as no thread of the process runs at a lowered priority: this file
// also gives the game its own setpriority, exported to the graphics driver, which keeps a
// thread that asks for a lower priority for itself (the driver's shader cache writers) at
// the one it has.
void endProcessWhenDisplayIsLost();
