// Loading a texture file: a whole PNG loads with its pixels, decoded as Allegro's own loader
// decodes it; damage anywhere in the file, or a picture larger than a texture may be, gives no
// bitmap and leaves nothing behind (the sanitised run checks for leaks).

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AssetFixtures.h"
#include "TestSupport.h"
#include "assets/PngImage.h"
#include "assets/TextureFile.h"

namespace {

// Compares loadTextureFile with two yardsticks: PngImage alone, which works on bytes, and
// al_load_bitmap, which shows the pixels to expect. Pictures come from the shipped textures or are
// built in memory from small pixel functions, then written to a scratch folder because the loaders
// take paths. Every texture load goes through loadTexture, which also checks that a reason is
// given exactly when there is no bitmap. Allegro's flags for new bitmaps outlive a call, so tests
// that change them put them back. The folder is relative to the repository root.
const std::string textureFolder = "assets/textures/";

bool pngDecodesCompletely(const Bytes& bytes) {
    // The decoder gets the largest side a texture may have, so a picture over that limit counts as
    // not decoding, like a damaged one.
    PngImage image(maxTextureSide);
    return image.decode(bytes);
}

// The texture, or null with the reason kept in failure.
ALLEGRO_BITMAP* loadTexture(const std::string& path, std::string* failure = nullptr) {
    std::string reason;
    ALLEGRO_BITMAP* texture = loadTextureFile(path, reason);
    // The reason starts out empty, so this holds both ways: a null bitmap must come with a reason
    // and a bitmap must come without one.
    EXPECT_EQ(texture == nullptr, !reason.empty()) << reason;
    if (failure) {
        *failure = reason;
    }
    // The caller owns the bitmap and destroys it.
    return texture;
}

bool samePixels(ALLEGRO_BITMAP* a, ALLEGRO_BITMAP* b) {
    // The sizes are compared first so that the loops below read only pixels both bitmaps have.
    if (al_get_bitmap_width(a) != al_get_bitmap_width(b) ||
        al_get_bitmap_height(a) != al_get_bitmap_height(b)) {
        return false;
    }
    for (int y = 0; y < al_get_bitmap_height(a); y++) {
        for (int x = 0; x < al_get_bitmap_width(a); x++) {
            unsigned char ar, ag, ab, aa, br, bg, bb, ba;
            // Reading both as four 8-bit channels makes the comparison independent of how each
            // bitmap is stored. There is no tolerance: one step of difference in one channel
            // fails.
            al_unmap_rgba(al_get_pixel(a, x, y), &ar, &ag, &ab, &aa);
            al_unmap_rgba(al_get_pixel(b, x, y), &br, &bg, &bb, &ba);
            if (ar != br || ag != bg || ab != bb || aa != ba) {
                return false;
            }
        }
    }
    return true;
}

// Every alpha and many colours: a pixel's four bytes from its place.
void rgbaPixel(int x, int y, Bytes& out) {
    // The casts wrap at 256. Pixel (10, 2) gives 72, 245, 58 and 42. Alpha is x + 16y, so a
    // picture at least 16 wide and 16 high holds every value from 0 to 255.
    out.insert(out.end(), {(unsigned char)(x * 7 + y), (unsigned char)(255 - x),
                           (unsigned char)(y * 29), (unsigned char)(x + y * 16)});
}

// An Adam7-interlaced RGBA picture of rgbaPixel: seven passes, each a small picture of every
// n-th pixel, in the order and spacing the format gives.
Bytes interlacedPng(int width, int height) {
    // Each row is first x, first y, step in x, step in y. The fourth pass, for example, takes x =
    // 2, 6, 10 and so on from rows 0, 4, 8 and so on.
    const int passes[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                              {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
    Bytes lines;
    for (const auto& pass : passes) {
        for (int y = pass[1]; y < height; y += pass[3]) {
            // A pass that starts right of the picture has no pixels, and then its lines must be
            // left out altogether, filter byte included. In a picture 4 wide that happens to the
            // second pass, which starts at x = 4.
            if (pass[0] >= width) {
                break;
            }
            // Each line begins with its filter type; 0 means the bytes stand as they are.
            lines.push_back(0);
            // For a width of 37 the first pass takes x = 0, 8, 16, 24 and 32, so its lines are 1 +
            // 5 * 4 = 21 bytes long.
            for (int x = pass[0]; x < width; x += pass[2]) {
                rgbaPixel(x, y, lines);
            }
        }
    }
    return makePng(pngHeader(width, height, 8, 6, 1), {}, lines);
}

TEST(TextureFile, LoadsAWholePngWithItsPixels) {
    ensureAllegro();
    for (const char* name : {"dirt.png", "player.png", "bullet2.png"}) {
        SCOPED_TRACE(name);
        std::string file = textureFolder + name;
        // Checking the decoder by itself first tells a decoding failure from one in making the
        // bitmap.
        EXPECT_TRUE(pngDecodesCompletely(readBytes(file)));
        ALLEGRO_BITMAP* loaded = loadTexture(file);
        ASSERT_NE(loaded, nullptr);
        // Loaded under the same bitmap flags as the texture, so both treat alpha alike.
        ALLEGRO_BITMAP* reference = al_load_bitmap(file.c_str());
        ASSERT_NE(reference, nullptr);
        EXPECT_TRUE(samePixels(loaded, reference));
        al_destroy_bitmap(reference);
        al_destroy_bitmap(loaded);
    }
}

TEST(TextureFile, DecodesEveryKindOfPngAsAllegrosOwnLoaderDoes) {
    ensureAllegro();
    // Neither side is a multiple of 8, so the interlaced picture ends in incomplete 8x8 blocks.
    const int width = 37;
    const int height = 19;
    // Four colours of three bytes each. The tRNS chunk used with them lists only three alphas,
    // 255, 128 and 0; by the PNG standard the fourth colour is then opaque.
    const Bytes palette = {255, 0, 0, 0, 255, 0, 0, 0, 255, 90, 90, 90};
    const struct {
        const char* kind;
        Bytes png;
    } pictures[] = {
        {"RGBA, every alpha",
         makePng(pngHeader(width, height, 8, 6), {}, scanlines(width, height, rgbaPixel))},
        {"RGB",
         makePng(
             pngHeader(width, height, 8, 2), {},
             scanlines(
                 width, height,
                 [](int x, int y, Bytes& out) {
                     out.insert(out.end(), {(unsigned char)(x * 5), (unsigned char)(y * 9), 77});
                 }))},
        {"grey", makePng(pngHeader(width, height, 8, 0), {},
                         scanlines(width, height,
                                   [](int x, int y, Bytes& out) {
                                       out.push_back((unsigned char)(x * 6 + y));
                                   }))},
        {"grey and alpha",
         makePng(
             pngHeader(width, height, 8, 4), {},
             scanlines(width, height,
                       [](int x, int y, Bytes& out) {
                           out.insert(out.end(), {(unsigned char)(x * 6), (unsigned char)(y * 13)});
                       }))},
        {"palette with transparency",
         makePng(pngHeader(width, height, 8, 3), {{"PLTE", palette}, {"tRNS", {255, 128, 0}}},
                 scanlines(width, height,
                           [](int x, int y, Bytes& out) { out.push_back((x + y) % 4); }))},
        {"16 bits a channel",
         makePng(pngHeader(width, height, 16, 6), {},
                 scanlines(width, height,
                           [](int x, int y, Bytes& out) {
                               Bytes eight;
                               rgbaPixel(x, y, eight);
                               for (unsigned char value : eight) {
                                   // A 16-bit channel is stored high byte first. The low byte
                                   // varies with x instead of being zero, so the reduction to 8
                                   // bits must also agree with Allegro's.
                                   out.insert(out.end(), {value, (unsigned char)(x * 31)});
                               }
                           }))},
        {"linear gamma", makePng(pngHeader(width, height, 8, 6), {{"gAMA", {0, 1, 0x86, 0xA0}}},
                                 scanlines(width, height, rgbaPixel))},
        {"interlaced", interlacedPng(width, height)},
    };
    ScratchFolder folder;
    // By default Allegro multiplies colours by alpha while loading, which turns every colour at
    // alpha 0 into black and would hide a wrong one. The second round keeps the colours as stored.
    for (int flags : {0, (int)ALLEGRO_NO_PREMULTIPLIED_ALPHA}) {
        for (const auto& picture : pictures) {
            SCOPED_TRACE(std::string(picture.kind) + (flags ? ", not premultiplied" : ""));
            const std::string path = folder.write("picture.png", picture.png);
            const int callers = al_get_new_bitmap_flags();
            al_set_new_bitmap_flags(callers | flags);
            ALLEGRO_BITMAP* loaded = loadTexture(path);
            ALLEGRO_BITMAP* reference = al_load_bitmap(path.c_str());
            // The flags are put back before the assertions, because a failed ASSERT leaves the
            // test at once.
            al_set_new_bitmap_flags(callers);
            ASSERT_NE(loaded, nullptr);
            ASSERT_NE(reference, nullptr);
            EXPECT_TRUE(samePixels(loaded, reference));
            al_destroy_bitmap(reference);
            al_destroy_bitmap(loaded);
        }
    }
}

TEST(TextureFile, MakesTheBitmapWithTheCallersFlags) {
    ensureAllegro();
    int callers = al_get_new_bitmap_flags();
    al_set_new_bitmap_flags(callers | ALLEGRO_MIN_LINEAR | ALLEGRO_MAG_LINEAR);
    ALLEGRO_BITMAP* loaded = loadTexture(textureFolder + "stone.png");
    ASSERT_NE(loaded, nullptr);
    EXPECT_TRUE(al_get_bitmap_flags(loaded) & ALLEGRO_MIN_LINEAR);
    EXPECT_TRUE(al_get_bitmap_flags(loaded) & ALLEGRO_MAG_LINEAR);
    // The loader may change the flags for its own work, but the caller must find them as they
    // were.
    EXPECT_EQ(al_get_new_bitmap_flags(), callers | ALLEGRO_MIN_LINEAR | ALLEGRO_MAG_LINEAR);
    al_destroy_bitmap(loaded);
    al_set_new_bitmap_flags(callers);
}

TEST(TextureFile, RefusesADamagedPictureWhereverTheDamageIs) {
    ensureAllegro();
    struct Damage {
        const char* name;
        // The bytes are taken by value, so each damage works on its own copy and the whole file
        // serves every case.
        Bytes (*apply)(Bytes);
        const char* reason; // how the refusal's reason starts
    };
    // The cuts follow the layout of a PNG. The signature is 8 bytes and the header chunk 25
    // (length 4, type 4, data 13, checksum 4), so 33 bytes end right after the header. An empty
    // closing chunk is 12 bytes. Byte 20 is the top byte of the height, so flipping it also makes
    // the picture enormous, yet the reason expected is damage, not size.
    const Damage damages[] = {
        {"empty", [](Bytes) { return Bytes(); }, "the file is empty"},
        {"cut in the signature", [](Bytes b) { return b.resize(5), b; }, "not a PNG"},
        {"cut after the signature", [](Bytes b) { return b.resize(8), b; }, "damaged PNG"},
        {"cut after the header", [](Bytes b) { return b.resize(33), b; }, "damaged PNG"},
        {"cut at 1000 bytes", [](Bytes b) { return b.resize(1000), b; }, "damaged PNG"},
        {"cut half-way", [](Bytes b) { return b.resize(b.size() / 2), b; }, "damaged PNG"},
        {"closing chunk cut", [](Bytes b) { return b.resize(b.size() - 1), b; }, "damaged PNG"},
        {"closing chunk gone", [](Bytes b) { return b.resize(b.size() - 12), b; }, "damaged PNG"},
        {"byte flipped in the header", [](Bytes b) { return b[20] ^= 1, b; }, "damaged PNG"},
        {"byte flipped in the middle", [](Bytes b) { return b[b.size() / 2] ^= 0xFF, b; },
         "damaged PNG"},
        {"byte flipped in the last checksum", [](Bytes b) { return b[b.size() - 1] ^= 0x10, b; },
         "damaged PNG"},
        {"text chunk after the pixels with a bad checksum",
         [](Bytes b) { return withTextAfterPixels(b, true); }, "damaged PNG (tEXt: CRC error)"},
    };
    ScratchFolder folder;
    for (const char* name : {"dirt.png", "lava.png", "gravel.png"}) {
        Bytes whole = readBytes(textureFolder + name);
        // The cut at 1000 bytes must really shorten the file; on a smaller one, resize would
        // append zeros instead.
        ASSERT_GT(whole.size(), 2000u);
        for (const Damage& damage : damages) {
            SCOPED_TRACE(std::string(name) + ", " + damage.name);
            Bytes damaged = damage.apply(whole);
            EXPECT_FALSE(pngDecodesCompletely(damaged));
            std::string failure;
            EXPECT_EQ(loadTexture(folder.write(name, damaged), &failure), nullptr);
            // rfind from position 0 can match only at the very start, so this asks whether the
            // reason begins with the given text.
            EXPECT_EQ(failure.rfind(damage.reason, 0), 0u) << failure;
        }
    }
    std::string failure;
    EXPECT_EQ(loadTexture(textureFolder + "no-such-texture.png", &failure), nullptr);
    // For a file that cannot be opened, the reason is the system's own error text.
    EXPECT_EQ(failure, "No such file or directory");
}

TEST(TextureFile, LoadsAPictureWithAnIntactTextChunkAfterItsPixels) {
    ensureAllegro();
    // The chunk that, with a bad checksum, makes the picture damaged is fine where it stands.
    Bytes png = withTextAfterPixels(readBytes(textureFolder + "dirt.png"), false);
    EXPECT_TRUE(pngDecodesCompletely(png));
    ScratchFolder folder;
    ALLEGRO_BITMAP* loaded = loadTexture(folder.write("dirt.png", png));
    ASSERT_NE(loaded, nullptr);
    al_destroy_bitmap(loaded);
}

TEST(TextureFile, RefusesAHeaderTooLargeForATexture) {
    ensureAllegro();
    // A well-formed 100000 x 100000 RGBA header: its pixels would take 40 GB.
    Bytes png = pngSignature();
    appendChunk(png, "IHDR", pngHeader(100000, 100000, 8, 6));
    // No pixel data is written at all. The size is still the reason expected, so the header must
    // be judged before pixels are looked for.
    appendChunk(png, "IEND", {});
    EXPECT_FALSE(pngDecodesCompletely(png));
    ScratchFolder folder;
    std::string failure;
    EXPECT_EQ(loadTexture(folder.write("huge.png", png), &failure), nullptr);
    // The limit is spelled out in the text, so a new maxTextureSide means changing this line and
    // the matching one in the next test.
    EXPECT_EQ(failure, "100000x100000 pixels, larger than the 2048x2048 a texture may be");
}

TEST(TextureFile, LoadsUpToTheLargestSideAndRefusesOnePixelMore) {
    ensureAllegro();
    const unsigned most = maxTextureSide;
    const struct {
        unsigned width, height;
        // The refused sizes hold only 2049 pixels if the limit is 2048, far fewer than the
        // accepted ones: each side is limited, not the area.
        bool loads;
    } sizes[] = {
        {1024, 1024, true}, {most, most, true}, {most + 1, 1, false}, {1, most + 1, false}};
    ScratchFolder folder;
    for (const auto& size : sizes) {
        // Built in the form the refusal uses, so it serves as the trace label and as the start of
        // the expected reason, such as "2049x1 pixels".
        const std::string name = std::to_string(size.width) + "x" + std::to_string(size.height);
        SCOPED_TRACE(name);
        const Bytes png =
            makePng(pngHeader(size.width, size.height, 8, 2), {},
                    scanlines((int)size.width, (int)size.height, [](int x, int y, Bytes& out) {
                        out.insert(out.end(), {(unsigned char)x, (unsigned char)y, 9});
                    }));
        std::string failure;
        ALLEGRO_BITMAP* loaded = loadTexture(folder.write("texture.png", png), &failure);
        EXPECT_EQ(loaded != nullptr, size.loads) << failure;
        if (loaded) {
            EXPECT_EQ(al_get_bitmap_width(loaded), (int)size.width);
            EXPECT_EQ(al_get_bitmap_height(loaded), (int)size.height);
            al_destroy_bitmap(loaded);
        } else {
            EXPECT_EQ(failure, name + " pixels, larger than the 2048x2048 a texture may be");
        }
    }
}

} // namespace
