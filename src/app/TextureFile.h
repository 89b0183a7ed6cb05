#pragma once

#include <string>
#include <vector>

#include <allegro5/allegro.h>

// Allegro's PNG loader abandons a half-made, locked bitmap when the image data turns out to be
// damaged part-way through: on a display that bitmap can never be converted, and tearing the
// display down then never ends. So every byte is decoded once before Allegro sees the file.

// Loads a PNG file into a bitmap made with the current new-bitmap flags. Returns nullptr,
// leaving nothing behind, when the file cannot be read or is not a complete, valid PNG.
ALLEGRO_BITMAP* loadTextureFile(const std::string& path);

// Whether bytes hold a whole PNG image whose every pixel decodes.
bool pngDecodesCompletely(const std::vector<unsigned char>& bytes);
