#pragma once

#include <string>
#include <vector>

// The program's command line as UTF-8, one version per system: on Linux argv as it stands; on
// Windows, whose argv is in the locale's code page, the wide command line converted (and the
// console's output set to UTF-8), so that a file name with any letters can be given and shown.
class CommandLine {
  public:
    static std::vector<std::string> arguments(int argc, char** argv);
};
