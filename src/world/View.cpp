/*
 * Scales grow from 1 while the next step's view stays large enough; the constructor does not hold
 * a choice to largestOffered.
 */
#include "world/View.h"

#include <algorithm>

int View::automaticFor(int screenWidth, int screenHeight) {
    int scale = 1;
    // 3840 x 2160 reaches 2 (needs 3200 x 1800), not 3 (4800 wide).
    while (screenWidth >= smallestAutomaticWidth * (scale + 1) &&
           screenHeight >= smallestAutomaticHeight * (scale + 1)) {
        scale++;
    }
    return scale;
}

int View::largestOffered(int screenWidth, int screenHeight) {
    int scale = 1;
    while (scale < largestScale && screenWidth / (scale + 1) >= smallestOfferedWidth &&
           screenHeight / (scale + 1) >= smallestOfferedHeight) {
        scale++;
    }
    return scale;
}

View::View(int screenWidth, int screenHeight, int chosen)
    : screenWidth_(std::max(1, screenWidth)), screenHeight_(std::max(1, screenHeight)) {
    const int wanted =
        chosen == automaticScale ? automaticFor(screenWidth_, screenHeight_) : std::max(1, chosen);
    // All three are at least 1, so width() and height() neither divide by zero nor return it.
    scale_ = std::min({wanted, screenWidth_, screenHeight_});
}
