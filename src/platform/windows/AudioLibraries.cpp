#include "platform/AudioLibraries.h"

// DirectSound reports nothing on its own; a Windows player's standard error stays as it is.
void AudioLibraries::quiet() {}
