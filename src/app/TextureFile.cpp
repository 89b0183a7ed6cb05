#include "app/TextureFile.h"

#include <cstdio>

#include <allegro5/allegro_image.h>
#include <allegro5/allegro_memfile.h>

#include "app/PngImage.h"

namespace {

// Larger pictures are refused before their pixels are allocated; a texture is drawn scaled
// to a tile, so no real one comes near this.
const unsigned maxSide = 8192;

bool readWholeFile(const std::string& path, std::vector<unsigned char>& bytes) {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        return false;
    }
    bytes.clear();
    unsigned char chunk[65536];
    size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
    bool complete = !std::ferror(file);
    std::fclose(file);
    return complete;
}

} // namespace

bool pngDecodesCompletely(const std::vector<unsigned char>& bytes) {
    PngImage image(maxSide);
    return image.decode(bytes);
}

ALLEGRO_BITMAP* loadTextureFile(const std::string& path) {
    std::vector<unsigned char> bytes;
    if (!readWholeFile(path, bytes) || !pngDecodesCompletely(bytes)) {
        return nullptr;
    }
    // Allegro decodes the very bytes that were checked, into a memory bitmap: should its
    // loader still give up half-way, what it abandons belongs to no display.
    ALLEGRO_FILE* memory = al_open_memfile(bytes.data(), (int64_t)bytes.size(), "r");
    if (memory == nullptr) {
        return nullptr;
    }
    ALLEGRO_STATE wanted;
    al_store_state(&wanted, ALLEGRO_STATE_NEW_BITMAP_PARAMETERS);
    al_set_new_bitmap_flags((al_get_new_bitmap_flags() & ~ALLEGRO_VIDEO_BITMAP) |
                            ALLEGRO_MEMORY_BITMAP);
    ALLEGRO_BITMAP* decoded = al_load_bitmap_f(memory, ".png");
    al_fclose(memory);
    al_restore_state(&wanted);
    if (decoded == nullptr) {
        return nullptr;
    }
    // The copy takes the caller's flags: on the display, filtered as asked.
    ALLEGRO_BITMAP* texture = al_clone_bitmap(decoded);
    al_destroy_bitmap(decoded);
    return texture;
}
