/*
 * Walks the bytes from the start to the end, page by page, and stops with a reason at the first
 * page that does not fit. A page's own header gives its size, and the next page must begin exactly
 * where it ends. No audio is decoded: the checksums cover the contents, and only the first page's
 * body is looked at, for its Vorbis mark.
 */
#include "assets/MusicFile.h"

#include <cstdint>
#include <cstring>

namespace {

// The Ogg page checksum: CRC-32 with the polynomial 0x04c11db7, not reflected, from 0.
uint32_t oggChecksum(const unsigned char* data, size_t count) {
    // Entry i is the checksum of the single byte i, so the loop over the data takes a byte per
    // step, not a bit. For i = 1, seven shifts bring the bit to the top and the eighth leaves
    // 0x04c11db7.
    static uint32_t table[256];
    static bool made = false;
    if (!made) {
        for (uint32_t i = 0; i < 256; i++) {
            uint32_t value = i << 24;
            for (int bit = 0; bit < 8; bit++) {
                value = value & 0x80000000u ? (value << 1) ^ 0x04c11db7u : value << 1;
            }
            table[i] = value;
        }
        made = true;
    }
    uint32_t crc = 0;
    for (size_t i = 0; i < count; i++) {
        crc = (crc << 8) ^ table[((crc >> 24) ^ data[i]) & 0xff];
    }
    return crc;
}

uint32_t littleEndian32(const unsigned char* data) {
    return (uint32_t)data[0] | (uint32_t)data[1] << 8 | (uint32_t)data[2] << 16 |
           (uint32_t)data[3] << 24;
}

} // namespace

bool checkMusicFile(const std::vector<unsigned char>& bytes, std::string& failure) {
    if (bytes.empty()) {
        failure = "the file is empty";
        return false;
    }
    const size_t headerSize = 27;
    size_t at = 0;
    bool ended = false;
    std::vector<unsigned char> page;
    while (at < bytes.size()) {
        const unsigned char* header = bytes.data() + at;
        const size_t left = bytes.size() - at;
        if (left < 4 || std::memcmp(header, "OggS", 4) != 0) {
            failure = at == 0 ? "not an Ogg file"
                              : "damaged at byte " + std::to_string(at) + ": no Ogg page there";
            return false;
        }
        // The first test must come first: header[26] can be read only once 27 bytes are there.
        if (left < headerSize || left < headerSize + header[26]) {
            failure = "cut short inside its last page";
            return false;
        }
        if (ended) {
            failure = "data after the end of its stream";
            return false;
        }
        const size_t segments = header[26];
        size_t bodySize = 0;
        // Segment lengths of 255 and 10 give a body of 265 and a page of 27 + 2 + 265 = 294 bytes.
        for (size_t s = 0; s < segments; s++) {
            bodySize += header[headerSize + s];
        }
        const size_t pageSize = headerSize + segments + bodySize;
        if (left < pageSize) {
            failure = "cut short inside its last page";
            return false;
        }
        // The checksum is defined with its own four bytes as zero, so they are cleared in a copy.
        page.assign(header, header + pageSize);
        std::memset(page.data() + 22, 0, 4);
        if (header[4] != 0 || oggChecksum(page.data(), pageSize) != littleEndian32(header + 22)) {
            failure = "damaged at byte " + std::to_string(at) + ": a page's checksum is wrong";
            return false;
        }
        const bool first = at == 0;
        const unsigned char* body = header + headerSize + segments;
        if (first && (!(header[5] & 0x02) || bodySize < 7 || std::memcmp(body, "\x01vorbis", 7))) {
            failure = "not Ogg Vorbis";
            return false;
        }
        ended = (header[5] & 0x04) != 0;
        at += pageSize;
    }
    // A file cut exactly between two pages passes every check in the loop; only the missing end
    // flag shows it.
    if (!ended) {
        failure = "cut short: its stream does not end";
        return false;
    }
    return true;
}
