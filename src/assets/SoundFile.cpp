#include "assets/SoundFile.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include <allegro5/allegro_memfile.h>

#include "assets/AssetFile.h"

namespace {

const char* const playable = "the game plays 8- and 16-bit PCM WAV files, mono or stereo";

uint32_t littleEndian16(const unsigned char* bytes) {
    return (uint32_t)bytes[0] | (uint32_t)bytes[1] << 8;
}

uint32_t littleEndian32(const unsigned char* bytes) {
    return littleEndian16(bytes) | littleEndian16(bytes + 2) << 16;
}

// Why the format chunk's samples are not ones the game plays; empty when they are.
std::string unplayable(const unsigned char* format) {
    const uint32_t encoding = littleEndian16(format);
    const uint32_t channels = littleEndian16(format + 2);
    const uint32_t bits = littleEndian16(format + 14);
    const uint32_t pcm = 1;
    const uint32_t floatingPoint = 3;
    const uint32_t extensible = 0xFFFE;
    std::string kind;
    if (encoding == floatingPoint) {
        kind = std::to_string(bits) + "-bit float samples";
    } else if (encoding == extensible) {
        kind = "samples in the extensible WAV format";
    } else if (encoding != pcm) {
        kind = "samples in WAV encoding " + std::to_string(encoding);
    } else if (bits != 8 && bits != 16) {
        kind = std::to_string(bits) + "-bit samples";
    } else if (channels != 1 && channels != 2) {
        kind = std::to_string(channels) + " channels";
    } else {
        return "";
    }
    return kind + "; " + playable;
}

// Why the bytes are not a whole WAV file the game plays; empty when they are. A WAV file is a
// RIFF file: "RIFF", a length, "WAVE", then chunks of a four-letter name, a length and that
// many bytes (and one more when the length is odd). The format chunk comes before the samples'
// data chunk; chunks after the samples are not needed.
std::string soundDamage(const std::vector<unsigned char>& bytes) {
    const size_t headerSize = 12;
    const size_t chunkHeaderSize = 8;
    const size_t formatSize = 16;
    if (bytes.size() < headerSize || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(&bytes[8], "WAVE", 4) != 0) {
        return AssetFile::wrongFormat("a WAV sound", bytes);
    }
    bool haveFormat = false;
    size_t at = headerSize;
    while (bytes.size() - at >= chunkHeaderSize) {
        const unsigned char* chunk = &bytes[at];
        const size_t length = littleEndian32(chunk + 4);
        const size_t present = bytes.size() - at - chunkHeaderSize;
        if (std::memcmp(chunk, "data", 4) == 0) {
            if (!haveFormat) {
                return "damaged: its samples come before their format";
            }
            if (length > present) {
                return "cut short: " + std::to_string(present) + " of its " +
                       std::to_string(length) + " bytes of samples are there";
            }
            return "";
        }
        if (length > present) {
            break;
        }
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (length < formatSize) {
                return "damaged: its format chunk is too short";
            }
            const std::string reason = unplayable(chunk + chunkHeaderSize);
            if (!reason.empty()) {
                return reason;
            }
            haveFormat = true;
        }
        at += chunkHeaderSize + length + (length & 1);
        if (at > bytes.size()) {
            break;
        }
    }
    return "cut short before its samples";
}

} // namespace

ALLEGRO_SAMPLE* loadSoundFile(const std::string& path, std::string& failure) {
    AssetFile file(path);
    std::vector<unsigned char> bytes;
    if (!file.readAll(bytes)) {
        failure = file.failure();
        return nullptr;
    }
    failure = soundDamage(bytes);
    if (!failure.empty()) {
        return nullptr;
    }
    // The sample keeps a decoded copy: the bytes may go once it is made.
    ALLEGRO_FILE* memory = al_open_memfile(bytes.data(), (int64_t)bytes.size(), "r");
    ALLEGRO_SAMPLE* sample = memory ? al_load_sample_f(memory, ".wav") : nullptr;
    if (memory) {
        al_fclose(memory);
    }
    if (sample == nullptr) {
        failure = "the WAV decoder cannot read it";
    }
    return sample;
}
