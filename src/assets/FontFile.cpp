#include "assets/FontFile.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include <allegro5/allegro_ttf.h>

#include "assets/AssetFile.h"

namespace {

uint32_t bigEndian32(const unsigned char* bytes) {
    return (uint32_t)bytes[0] << 24 | (uint32_t)bytes[1] << 16 | (uint32_t)bytes[2] << 8 | bytes[3];
}

// The sum of a table's bytes as big-endian 32-bit words, the last one padded with zeros. The
// font header's own table counts its whole-file checksum adjustment (bytes 8 to 11) as zero.
uint32_t tableChecksum(const std::vector<unsigned char>& bytes, size_t offset, size_t length,
                       bool fontHeader) {
    uint32_t sum = 0;
    for (size_t word = 0; word < length; word += 4) {
        unsigned char padded[4] = {0, 0, 0, 0};
        std::memcpy(padded, &bytes[offset + word], std::min<size_t>(4, length - word));
        if (!(fontHeader && word == 8)) {
            sum += bigEndian32(padded);
        }
    }
    return sum;
}

// Why the bytes are not a whole TrueType or OpenType font; empty when they are. The file
// starts with a table directory: the format's tag, the number of tables, three search
// fields, then per table its tag, checksum, offset and length.
std::string fontDamage(const std::vector<unsigned char>& bytes) {
    const size_t headerSize = 12;
    const size_t recordSize = 16;
    const bool knownTag = bytes.size() >= 4 && (bigEndian32(bytes.data()) == 0x00010000 ||
                                                std::memcmp(bytes.data(), "true", 4) == 0 ||
                                                std::memcmp(bytes.data(), "OTTO", 4) == 0);
    if (!knownTag) {
        return AssetFile::wrongFormat("a TrueType or OpenType font", bytes);
    }
    if (bytes.size() < headerSize) {
        return "cut short in its table directory";
    }
    const size_t tables = (size_t)bytes[4] << 8 | bytes[5];
    if (bytes.size() < headerSize + tables * recordSize) {
        return "cut short in its table directory";
    }
    for (size_t table = 0; table < tables; table++) {
        const unsigned char* record = &bytes[headerSize + table * recordSize];
        const std::string tag(record, record + 4);
        const uint32_t checksum = bigEndian32(record + 4);
        const size_t offset = bigEndian32(record + 8);
        const size_t length = bigEndian32(record + 12);
        if (offset > bytes.size() || length > bytes.size() - offset) {
            return "cut short: its '" + tag + "' table ends past the end of the file";
        }
        if (tableChecksum(bytes, offset, length, tag == "head") != checksum) {
            return "damaged: its '" + tag + "' table does not match its checksum";
        }
    }
    return "";
}

} // namespace

ALLEGRO_FONT* loadFontFile(const std::string& path, int size, std::string& failure) {
    AssetFile file(path);
    std::vector<unsigned char> bytes;
    if (!file.readAll(bytes)) {
        failure = file.failure();
        return nullptr;
    }
    failure = fontDamage(bytes);
    if (!failure.empty()) {
        return nullptr;
    }
    // The checked descriptor itself goes to the font, so it reads the very file checked.
    ALLEGRO_FILE* handle = file.release();
    if (handle == nullptr) {
        failure = file.failure();
        return nullptr;
    }
    // The font owns the handle from here, and FreeType closes it when it cannot read the font.
    ALLEGRO_FONT* font = al_load_ttf_font_f(handle, path.c_str(), size, 0);
    if (font == nullptr) {
        failure = "FreeType cannot read it as a font";
    }
    return font;
}
