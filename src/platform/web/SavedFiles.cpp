#include "platform/SavedFiles.h"

#include <emscripten.h>

void SavedFiles::saved(const std::string& path) {
    // The page copies the files to IndexedDB (FS.syncfs) and offers a replay kept.
    EM_ASM(
        {
            if (Module.mirelockSaved)
                Module.mirelockSaved(UTF8ToString($0));
        },
        path.c_str());
}
