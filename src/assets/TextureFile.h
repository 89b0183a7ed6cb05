#pragma once

#include <string>

#include <allegro5/allegro.h>

// The widest and tallest a texture may be. Every texture is drawn scaled to a 64-pixel tile
// or smaller, so more detail than this never shows, while a larger one would hold up
// start-up for seconds (and take its width x height x 4 bytes twice over while loading).
const unsigned maxTextureSide = 2048;

// Loads a PNG file into a bitmap made with the current new-bitmap flags, decoding it once, by
// libpng. Returns nullptr, leaving nothing behind, when the file is not a regular file, not a
// PNG, damaged anywhere (a bad checksum in any chunk, cut short) or larger than
// maxTextureSide; failure then holds the reason.
ALLEGRO_BITMAP* loadTextureFile(const std::string& path, std::string& failure);
