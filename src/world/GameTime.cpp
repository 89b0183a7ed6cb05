/*
 * Formats a duration, rounding to tenths before splitting it, so 59.96 becomes 1:00.0.
 */
#include "world/GameTime.h"

#include <cstdio>

std::string GameTime::text(double seconds) {
    const long tenths = (long)(seconds * 10 + 0.5);
    char text[32];
    std::snprintf(text, sizeof text, "%ld:%02ld.%ld", tenths / 600, tenths / 10 % 60, tenths % 10);
    return text;
}
