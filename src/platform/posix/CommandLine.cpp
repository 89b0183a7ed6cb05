/*
 * Copies argv as it stands, program name included, into strings.
 */
#include "platform/CommandLine.h"

std::vector<std::string> CommandLine::arguments(int argc, char** argv) {
    return std::vector<std::string>(argv, argv + argc);
}
