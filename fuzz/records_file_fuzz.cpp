// Any bytes in records.ini: the game reads them without hanging or crashing, and either reads
// the file as it is and says nothing, or keeps it aside byte for byte and says so in one line;
// a game's result then writes a file that reads back without a word and holds it.

#include "FuzzFolder.h"
#include "store/Records.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static FuzzFolder folder;
    const std::string input((const char*)data, size);
    const std::string path = folder.fileWith("records.ini", data, size);
    Records records(path);
    const std::string message = records.load();
    FuzzFolder::require(message.find('\n') == std::string::npos, "one line");
    if (message.empty()) {
        FuzzFolder::require(FuzzFolder::contents(path) == input, "a file read is left alone");
    } else {
        FuzzFolder::require(FuzzFolder::contents(path + ".bad") == input, "kept aside whole");
    }
    Records::Standing standing;
    FuzzFolder::require(records.add({7, 3, false, 0, 2}, standing).empty(), "a result is saved");
    Records again(path);
    FuzzFolder::require(again.load().empty(), "the file written reads back");
    const Records::World* world = again.world(7, 3);
    FuzzFolder::require(world && world->hasLoss && world->mostKills >= 2, "the result is kept");
    return 0;
}
