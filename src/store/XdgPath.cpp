/*
 * Joins a base folder and a file name into a path, without touching the disk.
 */
#include "store/XdgPath.h"

std::string XdgPath::gameFile(const char* xdgHome, const char* home, const char* homeDefault,
                              const char* fileName) {
    std::string base;
    // Null is tested before the first character is read.
    if (xdgHome && xdgHome[0] == '/') {
        base = xdgHome;
    } else if (home && home[0] == '/') {
        base = std::string(home) + homeDefault;
    } else {
        return "";
    }
    return base + "/mirelock/" + fileName;
}
