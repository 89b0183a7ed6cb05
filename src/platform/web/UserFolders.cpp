#include "platform/UserFolders.h"

std::string UserFolders::gameFolder() {
    // The folder the page keeps in the browser's storage (IndexedDB), mounted before the game
    // starts: the settings, the records and the replays.
    return "/mirelock";
}
