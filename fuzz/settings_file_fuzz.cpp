// Any bytes in settings.ini: the game reads them without hanging or crashing, and either reads
// the file as it is and says nothing, or keeps it aside byte for byte, says so in one line and
// writes a file that reads back without a word.

#include "FuzzFolder.h"
#include "store/SettingsFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static FuzzFolder folder;
    const std::string input((const char*)data, size);
    const std::string path = folder.fileWith("settings.ini", data, size);
    SettingsFile file(path);
    std::string message;
    const Settings settings = file.load(message);
    FuzzFolder::require(message.find('\n') == std::string::npos, "one line");
    if (message.empty()) {
        FuzzFolder::require(FuzzFolder::contents(path) == input, "a file read is left alone");
        return 0;
    }
    FuzzFolder::require(FuzzFolder::contents(path + ".bad") == input, "kept aside whole");
    SettingsFile again(path);
    std::string second;
    FuzzFolder::require(again.load(second) == settings && second.empty(),
                        "the file written in its place reads back");
    return 0;
}
