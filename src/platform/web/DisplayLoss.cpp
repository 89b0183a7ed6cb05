#include "platform/DisplayLoss.h"

// The page's canvas cannot go away while the game runs, and nothing ends the program from
// another thread: the game is kept as it always is.
void endProcessWhenDisplayIsLost() {}

void keepGameWhenDisplayIsLost(std::function<void()>) {}

void markBetweenFrames(bool) {}
