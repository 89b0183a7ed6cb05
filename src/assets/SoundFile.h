#pragma once

#include <string>

#include <allegro5/allegro_audio.h>

// Loads a WAV sound effect (8- or 16-bit PCM, mono or stereo: what Allegro's decoder plays).
// Returns nullptr when the file is not a regular file, not a WAV file, holds samples of
// another kind, or is cut short inside its samples (so that nothing plays half and then
// silence); failure then holds the reason. Allegro's audio codecs must have been started.
ALLEGRO_SAMPLE* loadSoundFile(const std::string& path, std::string& failure);
