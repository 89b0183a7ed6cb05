#include "platform/ProgramFile.h"

std::string ProgramFile::path() {
    return ""; // a page has no program file; its data lies at the file system's root
}
