#pragma once

#include <functional>

// When the window or the connection to the X server goes away (the window's client killed by
// the desktop, the server gone), Xlib's own handlers print several lines and call exit() from
// whichever thread noticed, often the library's event thread; the exit path then waits on the
// main thread, itself stuck in Xlib, and the process hangs or crashes. Instead the process
// prints one line to stderr and ends at once with status 1. A request the server refuses is
// as fatal as with Xlib's handler, and ends the same way.
//
// Installed once, right after the library is installed and before a display is made. The
// end is prompt as long as no thread of the process runs at a lowered priority: the
// installation also filters the process's system calls so that a thread's request for a
// lower priority (the graphics driver's shader cache writers ask for the lowest) leaves it at
// the one it has (see docs/performance.md).
void endProcessWhenDisplayIsLost();

// The game's files are written before the process ends on a lost display: keep runs once, on
// whichever thread noticed the loss, while the main thread is between frames (waiting for the
// next, or showing the last), never in the middle of a frame's logic; the end waits up to 0.2 s
// for the frame to finish, and ends without keeping if it does not. Empty: nothing
// to keep.
void keepGameWhenDisplayIsLost(std::function<void()> keep);
// The main thread is between frames (true) or runs one (false). A frame does not begin while
// the game is being kept: the process is ending.
void markBetweenFrames(bool between);
