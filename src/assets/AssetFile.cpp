/*
 * Opens one file without any chance of blocking, then reads it into memory or passes its
 * descriptor on. The constructor tests the type by name, opens, and tests again from the
 * descriptor; only when both pass does descriptor leave -1, the state that the reads, release()
 * and the destructor go by. Reads give their own offset, so they can be repeated in any order
 * until release() gives the descriptor away. failure_ carries the reason from whichever step
 * failed last.
 */
#include "assets/AssetFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/FileSystem.h"

namespace {

// Why a file of this type cannot be an asset; empty for a regular file.
std::string notRegular(FileSystem::Kind type) {
    using Kind = FileSystem::Kind;
    if (type == Kind::Regular) {
        return "";
    }
    const char* kind = type == Kind::Folder   ? "a folder"
                       : type == Kind::Pipe   ? "a named pipe"
                       : type == Kind::Socket ? "a socket"
                       : type == Kind::Device ? "a device"
                                              : "a special file";
    return std::string(kind) + ", not a regular file";
}

std::string tooLarge(std::size_t size) {
    // The limit is divided back into whole MiB: 67108864 / 1048576 gives 64, so a file of 70000000
    // bytes reads "70000000 bytes, more than the 64 MiB a data file may have".
    return std::to_string(size) + " bytes, more than the " +
           std::to_string(AssetFile::maxBytes / (1024 * 1024)) + " MiB a data file may have";
}

} // namespace

AssetFile::AssetFile(const std::string& path) {
    FileSystem::Kind kind;
    long long bytes = 0;
    if (!FileSystem::status(path, kind, bytes)) {
        // errno is turned into text at once, before another call can overwrite it.
        failure_ = std::strerror(errno);
        return;
    }
    failure_ = notRegular(kind);
    if (!failure_.empty()) {
        return;
    }
    // Should the name have been swapped for a pipe meanwhile, the open still returns at once
    // and the check below refuses it.
    int opened = FileSystem::openForReading(path);
    if (opened < 0) {
        failure_ = std::strerror(errno);
        return;
    }
    if (!FileSystem::status(opened, kind, bytes)) {
        failure_ = std::strerror(errno);
    } else if (kind != FileSystem::Kind::Regular) {
        failure_ = notRegular(kind);
    }
    // The reason is stored before the close, which may change errno. descriptor is still -1 here,
    // so the destructor does not close the file a second time.
    if (!failure_.empty()) {
        FileSystem::close(opened);
        return;
    }
    descriptor = opened;
    // The second status call has overwritten bytes, so this is the size of the file actually
    // opened.
    size = (std::size_t)bytes;
}

AssetFile::~AssetFile() {
    if (descriptor >= 0) {
        FileSystem::close(descriptor);
    }
}

bool AssetFile::readStart(std::size_t count, std::vector<unsigned char>& bytes) {
    return readAt(0, count, bytes);
}

bool AssetFile::readAll(std::vector<unsigned char>& bytes) {
    // Refuses an oversized file before reading any of it. For a file that never opened size is 0,
    // so readAt refuses it and the constructor's reason stays in failure_.
    if (size > maxBytes) {
        failure_ = tooLarge(size);
        bytes.clear();
        return false;
    }
    // One byte more than allowed shows a file that grew past the limit since it was opened.
    if (!readAt(0, maxBytes + 1, bytes)) {
        return false;
    }
    if (bytes.size() > maxBytes) {
        failure_ = tooLarge(bytes.size());
        bytes.clear();
        return false;
    }
    return true;
}

// Reaching the end of the file early is a success with fewer than count bytes; a read error
// empties bytes and returns false.
bool AssetFile::readAt(std::size_t offset, std::size_t count, std::vector<unsigned char>& bytes) {
    bytes.clear();
    if (descriptor < 0) {
        return false;
    }
    // Capped by the size at opening: readAll asks for 67108865 bytes, but a file of 10000 reserves
    // only 10000.
    bytes.reserve(std::min(count, size));
    unsigned char block[65536];
    while (bytes.size() < count) {
        // The next offset follows from what has arrived, so short reads do no harm. With full
        // reads, 100000 bytes come as 65536, then 34464, then 0 for the end.
        const std::size_t wanted = std::min(sizeof block, count - bytes.size());
        const long long got =
            FileSystem::readAt(descriptor, block, wanted, (long long)(offset + bytes.size()));
        // A signal interrupted the read before any data came; the same offset is tried again.
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            failure_ = std::strerror(errno);
            bytes.clear();
            return false;
        }
        if (got == 0) {
            break;
        }
        bytes.insert(bytes.end(), block, block + got);
    }
    return true;
}

ALLEGRO_FILE* AssetFile::release() {
    if (descriptor < 0) {
        return nullptr;
    }
    ALLEGRO_FILE* file = nullptr;
    // Earlier reads may have moved the position, and the Allegro file starts wherever the
    // descriptor stands. Until that file exists the descriptor stays owned here, so a failure
    // leaves it to the destructor.
    if (FileSystem::rewind(descriptor)) {
        file = al_fopen_fd(descriptor, "rb");
    }
    if (file == nullptr) {
        failure_ = "cannot read the file";
        return nullptr;
    }
    // The Allegro file closes the descriptor now.
    descriptor = -1;
    return file;
}

std::string AssetFile::wrongFormat(const std::string& wanted,
                                   const std::vector<unsigned char>& start) {
    if (start.empty()) {
        return "the file is empty";
    }
    // The first bytes of each kind; '?' stands for any byte.
    struct Signature {
        const char* bytes;
        std::size_t length;
        const char* kind;
    };
    // Lengths are written out because the first TrueType signature holds zero bytes, which would
    // end a C string early. The RIFF kinds differ only in bytes 8 to 11, so start needs 12 bytes
    // to tell them apart.
    static const Signature signatures[] = {
        {"\x89PNG\r\n\x1a\n", 8, "a PNG image"},
        {"\xff\xd8\xff", 3, "a JPEG image"},
        {"GIF8", 4, "a GIF image"},
        {"BM", 2, "a BMP image"},
        {"RIFF????WEBP", 12, "a WebP image"},
        {"RIFF????WAVE", 12, "a WAV sound"},
        {"OggS", 4, "an Ogg file"},
        {"fLaC", 4, "a FLAC sound"},
        {"ID3", 3, "an MP3 sound"},
        {"\x00\x01\x00\x00", 4, "a TrueType font"},
        {"true", 4, "a TrueType font"},
        {"OTTO", 4, "an OpenType font"},
        {"ttcf", 4, "a font collection"},
        {"wOFF", 4, "a WOFF web font"},
        {"wOF2", 4, "a WOFF2 web font"},
    };
    for (const Signature& signature : signatures) {
        bool matches = start.size() >= signature.length;
        for (std::size_t i = 0; matches && i < signature.length; i++) {
            // The cast matters where char is signed: byte 0x89 is 137 unsigned but -119 in the
            // literal, and without it neither PNG nor JPEG would match.
            matches = signature.bytes[i] == '?' || (char)start[i] == signature.bytes[i];
        }
        if (matches) {
            return "not " + wanted + " but " + signature.kind;
        }
    }
    return "not " + wanted;
}
