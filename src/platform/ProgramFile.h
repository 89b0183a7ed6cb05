#pragma once

#include <string>

// The running program's own file, one version per system.
class ProgramFile {
  public:
    // Its path (UTF-8), links resolved; empty when the system does not tell.
    static std::string path();
};
