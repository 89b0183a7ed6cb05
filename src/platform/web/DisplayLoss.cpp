#include "platform/DisplayLoss.h"

void endProcessWhenDisplayIsLost() {
    // The page's canvas cannot go away while the game runs.
}
