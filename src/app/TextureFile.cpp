#include "app/TextureFile.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include <allegro5/allegro_image.h>
#include <allegro5/allegro_memfile.h>
#include <png.h>
#include <zlib.h>

namespace {

// Larger pictures are refused before their pixels are allocated; a texture is drawn scaled
// to a tile, so no real one comes near this.
const png_uint_32 maxSide = 8192;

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

uint32_t bigEndian32(const unsigned char* bytes) {
    return (uint32_t)bytes[0] << 24 | (uint32_t)bytes[1] << 16 | (uint32_t)bytes[2] << 8 | bytes[3];
}

// Allegro's loader reads on past the pixels to the closing IEND chunk and gives up on damage
// there too, which decoding the pixels alone does not see: every chunk up to IEND must be
// whole, with its checksum right.
bool chunksIntact(const std::vector<unsigned char>& bytes) {
    const size_t signatureSize = 8;
    if (bytes.size() < signatureSize || png_sig_cmp(bytes.data(), 0, signatureSize) != 0) {
        return false;
    }
    size_t at = signatureSize;
    // Each chunk: data length, four-letter type, data, checksum of type and data.
    while (bytes.size() - at >= 12) {
        uint32_t length = bigEndian32(&bytes[at]);
        if (length > bytes.size() - at - 12) {
            return false;
        }
        const unsigned char* typeAndData = &bytes[at + 4];
        uint32_t checksum = (uint32_t)crc32(0, typeAndData, 4 + length);
        if (checksum != bigEndian32(typeAndData + 4 + length)) {
            return false;
        }
        if (std::memcmp(typeAndData, "IEND", 4) == 0) {
            return true;
        }
        at += 12 + (size_t)length;
    }
    return false;
}

} // namespace

bool pngDecodesCompletely(const std::vector<unsigned char>& bytes) {
    if (!chunksIntact(bytes)) {
        return false;
    }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    // Both calls free everything they made when they fail.
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        return false;
    }
    if (image.width == 0 || image.height == 0 || image.width > maxSide || image.height > maxSide) {
        png_image_free(&image);
        return false;
    }
    image.format = PNG_FORMAT_RGBA;
    std::vector<png_byte> pixels(PNG_IMAGE_SIZE(image));
    bool decoded = png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr) != 0;
    png_image_free(&image);
    return decoded;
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
