#include "platform/AudioLibraries.h"

#include <cstdlib>

#include <dlfcn.h>

namespace {

// ALSA's error handler, as libasound declares it; one that says nothing.
void saySilently(const char*, int, const char*, int, const char*, ...) {}

} // namespace

void AudioLibraries::quiet() {
    setenv("ALSOFT_LOGLEVEL", "0", 0);
    // OpenAL's ALSA backend reports through ALSA's error handler, shared by the process.
    if (void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL)) {
        using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
        using SetHandler = int (*)(Handler);
        if (auto setHandler = (SetHandler)dlsym(alsa, "snd_lib_error_set_handler")) {
            setHandler(saySilently);
        }
        // Kept loaded: the handler lives here as long as the library may call it.
    }
}
