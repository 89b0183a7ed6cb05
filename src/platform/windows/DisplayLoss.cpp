#include "platform/DisplayLoss.h"

// The guard is for Xlib, which ends the process from whichever thread notices a lost
// connection; Windows has no display connection to lose, and its windows end with the process.
void endProcessWhenDisplayIsLost() {}

// Nothing ends the process from another thread, so the game is kept as it always is.
void keepGameWhenDisplayIsLost(std::function<void()>) {}

void markBetweenFrames(bool) {}
