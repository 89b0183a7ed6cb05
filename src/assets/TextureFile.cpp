/*
 * Turns a PNG on disk into an Allegro bitmap in stages, each of which fills failure and ends the
 * load when it cannot go on. The size is checked from the first bytes of the file, so a picture
 * that is too large is refused before the rest is read. The bytes then pass through the signature
 * check and the decoder, and the decoded pixels are copied into a locked bitmap that the caller
 * owns.
 */
#include "assets/TextureFile.h"

#include <vector>

#include "assets/AssetFile.h"
#include "assets/PngImage.h"

namespace {

std::string sizeName(unsigned width, unsigned height) {
    return std::to_string(width) + "x" + std::to_string(height);
}

// The whole file, once its header shows a picture no larger than a texture may be.
bool readPng(const std::string& path, std::vector<unsigned char>& bytes, std::string& failure) {
    AssetFile file(path);
    std::vector<unsigned char> start;
    if (!file.readStart(PngImage::sizeHeaderBytes, start)) {
        failure = file.failure();
        return false;
    }
    unsigned width = 0;
    unsigned height = 0;
    // A start from which no size can be read is let through here: the whole file is read, and the
    // signature check or the decoder then gives the reason.
    if (PngImage::readSize(start, width, height) &&
        (width > maxTextureSide || height > maxTextureSide)) {
        failure = sizeName(width, height) + " pixels, larger than the " +
                  sizeName(maxTextureSide, maxTextureSide) + " a texture may be";
        return false;
    }
    if (!file.readAll(bytes)) {
        failure = file.failure();
        return false;
    }
    return true;
}

// A bitmap with the image's pixels, premultiplied by their alpha unless the new-bitmap flags
// say otherwise, as Allegro's loaders make them.
ALLEGRO_BITMAP* makeBitmap(const PngImage& image, std::string& failure) {
    ALLEGRO_BITMAP* bitmap = al_create_bitmap(image.width(), image.height());
    // A bitmap that could not be made leaves the region null as well, so one test below covers
    // both failures, and a bitmap that was made but not locked is destroyed.
    ALLEGRO_LOCKED_REGION* region =
        bitmap ? al_lock_bitmap(bitmap, ALLEGRO_PIXEL_FORMAT_ABGR_8888_LE, ALLEGRO_LOCK_WRITEONLY)
               : nullptr;
    if (region == nullptr) {
        if (bitmap) {
            al_destroy_bitmap(bitmap);
        }
        failure = "cannot make a " + sizeName(image.width(), image.height()) + " bitmap";
        return nullptr;
    }
    const bool premultiply = (al_get_new_bitmap_flags() & ALLEGRO_NO_PREMULTIPLIED_ALPHA) == 0;
    const unsigned char* in = image.pixels().data();
    // Rows are found through the pitch, not width x 4, since a locked region may pad its rows or
    // run bottom-up with a negative pitch.
    for (int y = 0; y < image.height(); y++) {
        // Byte order red, green, blue, alpha, as decoded.
        unsigned char* out = (unsigned char*)region->data + (ptrdiff_t)y * region->pitch;
        for (int x = 0; x < image.width(); x++, in += 4, out += 4) {
            const unsigned alpha = in[3];
            for (int channel = 0; channel < 3; channel++) {
                // The division rounds down: a channel of 200 at alpha 128 gives 25600 / 255 = 100.
                // Alpha 255 keeps the channel as it is and alpha 0 makes it 0.
                out[channel] =
                    premultiply ? (unsigned char)(in[channel] * alpha / 255) : in[channel];
            }
            out[3] = in[3];
        }
    }
    al_unlock_bitmap(bitmap);
    return bitmap;
}

} // namespace

ALLEGRO_BITMAP* loadTextureFile(const std::string& path, std::string& failure) {
    std::vector<unsigned char> bytes;
    if (!readPng(path, bytes, failure)) {
        return nullptr;
    }
    if (!PngImage::hasSignature(bytes)) {
        failure = AssetFile::wrongFormat("a PNG", bytes);
        return nullptr;
    }
    PngImage image(maxTextureSide);
    if (!image.decode(bytes)) {
        failure = image.failure();
        return nullptr;
    }
    return makeBitmap(image, failure);
}
