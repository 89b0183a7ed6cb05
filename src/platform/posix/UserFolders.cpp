#include "platform/UserFolders.h"

std::string UserFolders::gameFolder() {
    return ""; // the XDG rules decide, file by file
}
