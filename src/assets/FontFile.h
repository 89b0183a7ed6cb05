#pragma once

#include <string>

#include <allegro5/allegro_font.h>

// Loads a TrueType or OpenType font file at a pixel size. Returns nullptr, leaving nothing
// behind, when the file is not a regular file, not such a font, or damaged: a table that
// reaches past the end of the file (a file cut short) or whose checksum is wrong. failure
// then holds the reason. The font reads from the file as it draws and closes it with itself.
ALLEGRO_FONT* loadFontFile(const std::string& path, int size, std::string& failure);
