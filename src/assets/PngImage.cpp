#include "assets/PngImage.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <png.h>
#include <zlib.h>

namespace {

const size_t signatureSize = 8;

// What the libpng callbacks reach: the bytes being read and the first error's message.
// Plain data only, as libpng leaves its calls through longjmp.
struct Reading {
    const unsigned char* bytes;
    size_t size;
    size_t at;
    char error[200];
};

[[noreturn]] void stopOnError(png_structp png, png_const_charp message) {
    Reading* reading = (Reading*)png_get_error_ptr(png);
    std::snprintf(reading->error, sizeof reading->error, "%s", message);
    png_longjmp(png, 1);
}

// Warnings are for things libpng can read past (an unusual colour profile, say); the game
// prints nothing for them.
void ignoreWarning(png_structp, png_const_charp) {}

void readFromMemory(png_structp png, png_bytep out, png_size_t count) {
    Reading* reading = (Reading*)png_get_io_ptr(png);
    if (count > reading->size - reading->at) {
        png_error(png, "the file ends early");
    }
    std::memcpy(out, reading->bytes + reading->at, count);
    reading->at += count;
}

// The functions that set a jump point keep no objects with destructors: a longjmp out of
// libpng must skip none.

// Reads the header and sets the reading up for 8-bit RGBA rows.
bool readHeader(png_structp png, png_infop info) {
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    png_read_info(png, info);
    // A picture that names its gamma is corrected for a display of gamma 2.2; one that does
    // not shows its values unchanged.
    double fileGamma = 0;
    if (png_get_gAMA(png, info, &fileGamma)) {
        png_set_gamma(png, 2.2, fileGamma);
    }
    // Every colour type and depth to 8-bit RGBA: palettes and grey expanded, transparency
    // colours made into alpha, 16-bit channels cut to 8, opaque pictures given full alpha.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    return true;
}

// Reads every row, then every chunk after them up to IEND.
bool readRows(png_structp png, png_bytep* rows) {
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    png_read_image(png, rows);
    png_read_end(png, nullptr);
    return true;
}

} // namespace

bool PngImage::hasSignature(const std::vector<unsigned char>& start) {
    return start.size() >= signatureSize && png_sig_cmp(start.data(), 0, signatureSize) == 0;
}

bool PngImage::readSize(const std::vector<unsigned char>& start, unsigned& width,
                        unsigned& height) {
    // The signature, then the IHDR chunk: its length, type, width, height, five more fields
    // and the checksum of type and data, which must hold before the size is believed.
    const size_t typeAt = 12;
    const size_t checksumAt = 29;
    if (start.size() < sizeHeaderBytes || !hasSignature(start) ||
        std::memcmp(&start[typeAt], "IHDR", 4) != 0 ||
        crc32(0, &start[typeAt], checksumAt - typeAt) != png_get_uint_32(&start[checksumAt])) {
        return false;
    }
    width = png_get_uint_32(&start[16]);
    height = png_get_uint_32(&start[20]);
    return true;
}

bool PngImage::decode(const std::vector<unsigned char>& bytes) {
    width_ = 0;
    height_ = 0;
    pixels_.clear();
    failure_.clear();
    if (!hasSignature(bytes)) {
        failure_ = "not a PNG";
        return false;
    }
    Reading reading{bytes.data(), bytes.size(), 0, ""};
    png_structp png =
        png_create_read_struct(PNG_LIBPNG_VER_STRING, &reading, stopOnError, ignoreWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (info == nullptr) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        failure_ = "out of memory";
        return false;
    }
    png_set_read_fn(png, &reading, readFromMemory);
    png_set_crc_action(png, PNG_CRC_ERROR_QUIT, PNG_CRC_ERROR_QUIT);
    png_set_user_limits(png, maxSide_, maxSide_);

    bool decoded = readHeader(png, info);
    if (decoded) {
        const png_uint_32 width = png_get_image_width(png, info);
        const png_uint_32 height = png_get_image_height(png, info);
        pixels_.resize((size_t)width * height * 4);
        std::vector<png_bytep> rows(height);
        for (png_uint_32 row = 0; row < height; row++) {
            rows[row] = &pixels_[(size_t)row * width * 4];
        }
        decoded = png_get_rowbytes(png, info) == (size_t)width * 4 && readRows(png, rows.data());
        width_ = (int)width;
        height_ = (int)height;
    }
    png_destroy_read_struct(&png, &info, nullptr);
    if (!decoded) {
        failure_ =
            std::string("damaged PNG (") + (reading.error[0] ? reading.error : "unreadable") + ")";
        width_ = 0;
        height_ = 0;
        pixels_.clear();
        pixels_.shrink_to_fit();
    }
    return decoded;
}
