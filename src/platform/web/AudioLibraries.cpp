#include "platform/AudioLibraries.h"

// SDL's audio in a browser reports nothing on its own; the console stays as it is.
void AudioLibraries::quiet() {}
