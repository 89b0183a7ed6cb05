// Loading a texture file: a whole PNG loads with its pixels; damage anywhere in the file gives
// no bitmap and leaves nothing behind (the sanitised run checks for leaks).

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>
#include <zlib.h>

#include "TestSupport.h"
#include "app/TextureFile.h"

namespace {

// Checks loadTextureFile and the in-memory check pngDecodesCompletely against shipped pictures and
// altered copies of them. Bytes are read from a texture, cut, flipped or given an extra chunk in
// memory, then checked there and carried to the loader through a ScratchFile. A bitmap that loads
// belongs to the test, which destroys it. Every test calls ensureAllegro first. The folder is
// relative, so the tests must run where assets/ can be found.
const std::string textureFolder = "assets/textures/";

// A file that cannot be opened gives an empty vector, not an error, so callers check the size
// where it matters.
std::vector<unsigned char> readBytes(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}

// A uniquely named file in /tmp that lasts as long as the object, so it is removed even when a
// failed ASSERT returns early.
class ScratchFile {
  public:
    ScratchFile() {
        // An array and not a pointer to a literal, because mkstemp writes the real name over the
        // six X's.
        char name[] = "/tmp/mirelock-texture-XXXXXX";
        int fd = mkstemp(name);
        close(fd);
        path = name;
    }
    ~ScratchFile() { std::filesystem::remove(path); }
    // Replaces the whole content. The stream closes on return, so a loader that opens the path
    // afterwards finds the bytes there.
    void write(const std::vector<unsigned char>& bytes) const {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write((const char*)bytes.data(), (std::streamsize)bytes.size());
    }
    std::string path;
};

bool samePixels(ALLEGRO_BITMAP* a, ALLEGRO_BITMAP* b) {
    // Sizes come first, since the loop reads both bitmaps at a's coordinates.
    if (al_get_bitmap_width(a) != al_get_bitmap_width(b) ||
        al_get_bitmap_height(a) != al_get_bitmap_height(b)) {
        return false;
    }
    for (int y = 0; y < al_get_bitmap_height(a); y++) {
        for (int x = 0; x < al_get_bitmap_width(a); x++) {
            unsigned char ar, ag, ab, aa, br, bg, bb, ba;
            al_unmap_rgba(al_get_pixel(a, x, y), &ar, &ag, &ab, &aa);
            al_unmap_rgba(al_get_pixel(b, x, y), &br, &bg, &bb, &ba);
            if (ar != br || ag != bg || ab != bb || aa != ba) {
                return false;
            }
        }
    }
    return true;
}

// Adds a chunk as PNG lays it out: data length, four-letter type, data, checksum, with both
// numbers highest byte first. A 13-byte header chunk therefore starts 0, 0, 0, 13.
void appendChunk(std::vector<unsigned char>& png, const char* type,
                 const std::vector<unsigned char>& data) {
    auto put32 = [&png](uint32_t value) {
        for (int shift = 24; shift >= 0; shift -= 8) {
            png.push_back((unsigned char)(value >> shift));
        }
    };
    put32((uint32_t)data.size());
    // An index, not a pointer, because the inserts below may move the vector's storage.
    size_t typeAt = png.size();
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), data.begin(), data.end());
    // The checksum covers type and data but not the length, hence 4 + data.size().
    put32((uint32_t)crc32(0, &png[typeAt], (uInt)(4 + data.size())));
}

// The picture with a text chunk put between its pixel data and the closing IEND chunk, its
// checksum broken when asked.
std::vector<unsigned char> withTextAfterPixels(std::vector<unsigned char> png, bool badChecksum) {
    // IEND holds no data, so it takes 12 bytes: 4 each for length, type and checksum. The picture
    // must end with it.
    std::vector<unsigned char> end(png.end() - 12, png.end());
    png.resize(png.size() - 12);
    // The zero byte parts keyword from text. It is added as a char because a literal holding it
    // would be cut there.
    const std::string text = std::string("Comment") + '\0' + "made by hand";
    appendChunk(png, "tEXt", std::vector<unsigned char>(text.begin(), text.end()));
    if (badChecksum) {
        // The last byte is still the text chunk's checksum here, as IEND is put back only
        // afterwards.
        png.back() ^= 0x01;
    }
    png.insert(png.end(), end.begin(), end.end());
    return png;
}

TEST(TextureFile, LoadsAWholePngWithItsPixels) {
    ensureAllegro();
    for (const char* name : {"dirt.png", "player.png", "bullet2.png"}) {
        SCOPED_TRACE(name);
        std::string file = textureFolder + name;
        EXPECT_TRUE(pngDecodesCompletely(readBytes(file)));
        ALLEGRO_BITMAP* loaded = loadTextureFile(file);
        ASSERT_NE(loaded, nullptr);
        ALLEGRO_BITMAP* reference = al_load_bitmap(file.c_str());
        ASSERT_NE(reference, nullptr);
        EXPECT_TRUE(samePixels(loaded, reference));
        al_destroy_bitmap(reference);
        al_destroy_bitmap(loaded);
    }
}

TEST(TextureFile, MakesTheBitmapWithTheCallersFlags) {
    ensureAllegro();
    int callers = al_get_new_bitmap_flags();
    al_set_new_bitmap_flags(callers | ALLEGRO_MIN_LINEAR | ALLEGRO_MAG_LINEAR);
    ALLEGRO_BITMAP* loaded = loadTextureFile(textureFolder + "stone.png");
    ASSERT_NE(loaded, nullptr);
    EXPECT_TRUE(al_get_bitmap_flags(loaded) & ALLEGRO_MIN_LINEAR);
    EXPECT_TRUE(al_get_bitmap_flags(loaded) & ALLEGRO_MAG_LINEAR);
    // The flags are Allegro state that outlives the call, so the loader has to leave them as the
    // caller set them.
    EXPECT_EQ(al_get_new_bitmap_flags(), callers | ALLEGRO_MIN_LINEAR | ALLEGRO_MAG_LINEAR);
    al_destroy_bitmap(loaded);
    al_set_new_bitmap_flags(callers);
}

TEST(TextureFile, RefusesADamagedPictureWhereverTheDamageIs) {
    ensureAllegro();
    struct Damage {
        const char* name;
        std::vector<unsigned char> (*apply)(std::vector<unsigned char>);
    };
    // Each function gets its own copy, so the original stays whole for the next row. The signature
    // is 8 bytes and the header chunk 25, so a cut at 33 falls right after the header; byte 20 is
    // the first of the header's height.
    const Damage damages[] = {
        {"empty", [](std::vector<unsigned char>) { return std::vector<unsigned char>(); }},
        {"cut in the signature", [](std::vector<unsigned char> b) { return b.resize(5), b; }},
        {"cut after the signature", [](std::vector<unsigned char> b) { return b.resize(8), b; }},
        {"cut after the header", [](std::vector<unsigned char> b) { return b.resize(33), b; }},
        {"cut at 1000 bytes", [](std::vector<unsigned char> b) { return b.resize(1000), b; }},
        {"cut half-way", [](std::vector<unsigned char> b) { return b.resize(b.size() / 2), b; }},
        {"closing chunk cut",
         [](std::vector<unsigned char> b) { return b.resize(b.size() - 1), b; }},
        {"closing chunk gone",
         [](std::vector<unsigned char> b) { return b.resize(b.size() - 12), b; }},
        {"byte flipped in the header", [](std::vector<unsigned char> b) { return b[20] ^= 1, b; }},
        {"byte flipped in the middle",
         [](std::vector<unsigned char> b) { return b[b.size() / 2] ^= 0xFF, b; }},
        {"byte flipped in the last checksum",
         [](std::vector<unsigned char> b) { return b[b.size() - 1] ^= 0x10, b; }},
        {"text chunk after the pixels with a bad checksum",
         [](std::vector<unsigned char> b) { return withTextAfterPixels(b, true); }},
    };
    for (const char* name : {"dirt.png", "lava.png", "gravel.png"}) {
        std::vector<unsigned char> whole = readBytes(textureFolder + name);
        // Shows that the file was read, and that a cut at 1000 bytes really shortens it.
        ASSERT_GT(whole.size(), 2000u);
        for (const Damage& damage : damages) {
            SCOPED_TRACE(std::string(name) + ", " + damage.name);
            std::vector<unsigned char> damaged = damage.apply(whole);
            EXPECT_FALSE(pngDecodesCompletely(damaged));
            ScratchFile file;
            file.write(damaged);
            EXPECT_EQ(loadTextureFile(file.path), nullptr);
        }
    }
    EXPECT_EQ(loadTextureFile(textureFolder + "no-such-texture.png"), nullptr);
}

TEST(TextureFile, LoadsAPictureWithAnIntactTextChunkAfterItsPixels) {
    ensureAllegro();
    // The chunk that, with a bad checksum, makes the picture damaged is fine where it stands.
    std::vector<unsigned char> png =
        withTextAfterPixels(readBytes(textureFolder + "dirt.png"), false);
    EXPECT_TRUE(pngDecodesCompletely(png));
    ScratchFile file;
    file.write(png);
    ALLEGRO_BITMAP* loaded = loadTextureFile(file.path);
    ASSERT_NE(loaded, nullptr);
    al_destroy_bitmap(loaded);
}

TEST(TextureFile, RefusesAHeaderTooLargeForATexture) {
    ensureAllegro();
    // A well-formed 100000 x 100000 RGBA header: its pixels would take 40 GB.
    std::vector<unsigned char> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // Width and height are both 0x000186A0, which is 100000; then come 8 bits a channel, colour
    // type 6 for RGBA, and zeros for compression, filter and interlacing.
    const std::vector<unsigned char> header = {0, 1, 0x86, 0xA0, 0, 1, 0x86, 0xA0, 8, 6, 0, 0, 0};
    appendChunk(png, "IHDR", header);
    appendChunk(png, "IEND", {});
    EXPECT_FALSE(pngDecodesCompletely(png));
}

} // namespace
