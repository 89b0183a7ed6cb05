#pragma once

#include <string>
#include <vector>

// A music file checked whole before the game streams it: an Ogg Vorbis file, every page of it
// with its capture pattern and a checksum that matches, from a first page that opens a Vorbis
// stream to a last page that ends it. The reason when it is not, for the line that names it.
bool checkMusicFile(const std::vector<unsigned char>& bytes, std::string& failure);
