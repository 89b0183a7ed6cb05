// What the game does with data files that Allegro alone would read differently: a damaged
// file is never shown or played half-made, and a format the game does not read is named as
// the reason. One table for the textures, the font and the sound effects.

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AssetFixtures.h"
#include "TestSupport.h"
#include "assets/FontFile.h"
#include "assets/Sound.h"
#include "assets/SoundFile.h"
#include "assets/TextureFile.h"

namespace {

enum Kind { Texture, Font, Effect };

const char* const shippedTexture = "assets/textures/dirt.png";
const char* const shippedFont = "assets/fonts/ALGER.TTF";
const char* const shippedEffect = "assets/sounds/mob_hit.wav";

const char* kindName(Kind kind) {
    return kind == Texture ? "texture" : kind == Font ? "font" : "effect";
}

// Loads the file as the game loads that kind and lets it go again; the reason for a refusal,
// or "" when it loaded.
std::string refusal(Kind kind, const std::string& path) {
    std::string failure;
    bool loaded = false;
    if (kind == Texture) {
        ALLEGRO_BITMAP* texture = loadTextureFile(path, failure);
        loaded = texture != nullptr;
        if (texture) {
            al_destroy_bitmap(texture);
        }
    } else if (kind == Font) {
        ALLEGRO_FONT* font = loadFontFile(path, 24, failure);
        loaded = font != nullptr;
        if (font) {
            // Drawn, so that FreeType reads the glyphs from the file.
            EXPECT_GT(al_get_text_width(font, "Instruction"), 0);
            al_destroy_font(font);
        }
    } else {
        ALLEGRO_SAMPLE* sample = loadSoundFile(path, failure);
        loaded = sample != nullptr;
        if (sample) {
            al_destroy_sample(sample);
        }
    }
    EXPECT_EQ(loaded, failure.empty()) << failure;
    return failure;
}

// A JPEG picture of a shipped texture, made by Allegro.
Bytes jpegPicture(const ScratchFolder& folder) {
    ALLEGRO_BITMAP* texture = al_load_bitmap(shippedTexture);
    const std::string path = folder.file("picture.jpg");
    EXPECT_TRUE(al_save_bitmap(path.c_str(), texture));
    al_destroy_bitmap(texture);
    return readBytes(path);
}

// A tenth of a second of a tone, as 32-bit floating-point samples.
Bytes floatSamples() {
    Bytes samples;
    for (int i = 0; i < 4410; i++) {
        const float value = 0.5f * std::sin((float)i / 10);
        unsigned char bytes[4];
        std::memcpy(bytes, &value, 4);
        samples.insert(samples.end(), bytes, bytes + 4);
    }
    return samples;
}

Bytes pcmSamples(int bits, int channels) {
    return Bytes((size_t)(4410 * channels * bits / 8), 0x40);
}

// The shipped font with one byte changed near its end.
Bytes fontWithAFlippedByte() {
    Bytes font = readBytes(shippedFont);
    font[font.size() - 100] ^= 0x01;
    return font;
}

class AssetPolicy : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        ensureAllegro();
        // The sound effects' decoders start with the game's sound.
        sound = new Sound;
        std::string failedPath;
        ASSERT_TRUE(sound->load("assets/sounds/", failedPath)) << failedPath;
    }
    static void TearDownTestSuite() {
        delete sound;
        sound = nullptr;
    }
    static Sound* sound;
};

Sound* AssetPolicy::sound = nullptr;

TEST_F(AssetPolicy, EachFileLoadsWholeOrIsRefusedWithItsReason) {
    ScratchFolder folder;
    const std::string cutEffect = "cut short: ";
    const struct {
        const char* name;
        Kind kind;
        Bytes bytes;
        std::string reason; // "" when the file loads
    } cases[] = {
        {"shipped texture", Texture, readBytes(shippedTexture), ""},
        {"JPEG renamed .png", Texture, jpegPicture(folder), "not a PNG but a JPEG image"},
        {"text chunk with a bad checksum", Texture,
         withTextAfterPixels(readBytes(shippedTexture), true), "damaged PNG (tEXt: CRC error)"},
        {"shipped font", Font, readBytes(shippedFont), ""},
        {"font cut at 95 %", Font, cutAt(readBytes(shippedFont), 0.95),
         "cut short: its 'post' table ends past the end of the file"},
        {"font with a changed byte", Font, fontWithAFlippedByte(),
         "damaged: its 'prep' table does not match its checksum"},
        {"font without tables",
         Font,
         {0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
         "FreeType cannot read it as a font"},
        {"picture in place of the font", Font, readBytes(shippedTexture),
         "not a TrueType or OpenType font but a PNG image"},
        {"shipped effect", Effect, readBytes(shippedEffect), ""},
        {"WAV cut inside its samples", Effect, cutAt(readBytes(shippedEffect), 0.6),
         "cut short: 3686 of its 6174 bytes of samples are there"},
        {"32-bit float WAV", Effect, makeWav(3, 1, 32, floatSamples()),
         "32-bit float samples; the game plays 8- and 16-bit PCM WAV files, mono or stereo"},
        {"24-bit WAV", Effect, makeWav(1, 1, 24, pcmSamples(24, 1)),
         "24-bit samples; the game plays 8- and 16-bit PCM WAV files, mono or stereo"},
        {"six-channel WAV", Effect, makeWav(1, 6, 16, pcmSamples(16, 6)),
         "6 channels; the game plays 8- and 16-bit PCM WAV files, mono or stereo"},
        {"8-bit stereo WAV", Effect, makeWav(1, 2, 8, pcmSamples(8, 2)), ""},
        {"16-bit mono WAV", Effect, makeWav(1, 1, 16, pcmSamples(16, 1)), ""},
        {"picture in place of an effect", Effect, readBytes(shippedTexture),
         "not a WAV sound but a PNG image"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.bytes.empty());
        EXPECT_EQ(refusal(c.kind, folder.write("asset", c.bytes)), c.reason);
    }
}

TEST_F(AssetPolicy, AnythingButARegularFileIsRefusedUnread) {
    ScratchFolder folder;
    const struct {
        Kind kind;
        const char* shipped;
    } kinds[] = {{Texture, shippedTexture}, {Font, shippedFont}, {Effect, shippedEffect}};
    std::filesystem::create_directory(folder.file("folder"));
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kindName(kind.kind));
        {
            // A whole file waits in the pipe: reading it would load.
            PipeInPlace pipe(folder.file("pipe"), readBytes(kind.shipped));
            EXPECT_EQ(refusal(kind.kind, folder.file("pipe")), "a named pipe, not a regular file");
        }
        EXPECT_EQ(refusal(kind.kind, folder.file("folder")), "a folder, not a regular file");
        EXPECT_EQ(refusal(kind.kind, folder.file("missing")), "No such file or directory");
        EXPECT_EQ(refusal(kind.kind, folder.write("empty", {})), "the file is empty");
    }
}

} // namespace
