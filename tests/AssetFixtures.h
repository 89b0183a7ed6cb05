#pragma once

// Small data files made by the tests: scratch folders, PNG pictures and WAV sounds built from
// their bytes, and the damage done to them.

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

using Bytes = std::vector<unsigned char>;

inline Bytes readBytes(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

inline void writeBytes(const std::string& file, const Bytes& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write((const char*)bytes.data(), (std::streamsize)bytes.size());
}

// A fresh folder under /tmp, removed with everything in it.
class ScratchFolder {
  public:
    ScratchFolder() {
        char name[] = "/tmp/mirelock-assets-XXXXXX";
        path = mkdtemp(name);
    }
    ~ScratchFolder() { std::filesystem::remove_all(path); }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    // The path of a file in the folder.
    std::string file(const std::string& name) const { return path + "/" + name; }
    // Writes a file in the folder; returns its path.
    std::string write(const std::string& name, const Bytes& bytes) const {
        writeBytes(file(name), bytes);
        return file(name);
    }
    std::string path;
};

inline void putBigEndian32(Bytes& bytes, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        bytes.push_back((unsigned char)(value >> shift));
    }
}

inline void putLittleEndian(Bytes& bytes, uint32_t value, int size) {
    for (int i = 0; i < size; i++) {
        bytes.push_back((unsigned char)(value >> (8 * i)));
    }
}

// Appends a PNG chunk: length, type, data and the checksum of type and data.
inline void appendChunk(Bytes& png, const char* type, const Bytes& data) {
    putBigEndian32(png, (uint32_t)data.size());
    size_t typeAt = png.size();
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), data.begin(), data.end());
    putBigEndian32(png, (uint32_t)crc32(0, &png[typeAt], (uInt)(4 + data.size())));
}

inline Bytes pngSignature() {
    return {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
}

// The header chunk's data: width, height, bit depth, colour type, compression, filter,
// interlace.
inline Bytes pngHeader(uint32_t width, uint32_t height, int depth, int colourType,
                       int interlace = 0) {
    Bytes header;
    putBigEndian32(header, width);
    putBigEndian32(header, height);
    header.insert(header.end(), {(unsigned char)depth, (unsigned char)colourType, 0, 0,
                                 (unsigned char)interlace});
    return header;
}

// A whole PNG file: the header, the chunks given (each type and data) before the pixel data,
// the pixel data compressed from scanlines (each starting with its filter byte), and IEND.
inline Bytes makePng(const Bytes& header, const std::vector<std::pair<const char*, Bytes>>& chunks,
                     const Bytes& scanlines) {
    Bytes png = pngSignature();
    appendChunk(png, "IHDR", header);
    for (const auto& chunk : chunks) {
        appendChunk(png, chunk.first, chunk.second);
    }
    uLongf packedSize = compressBound((uLong)scanlines.size());
    Bytes packed(packedSize);
    compress(packed.data(), &packedSize, scanlines.data(), (uLong)scanlines.size());
    packed.resize(packedSize);
    appendChunk(png, "IDAT", packed);
    appendChunk(png, "IEND", {});
    return png;
}

// Unfiltered scanlines of width x height pixels, pixel (x, y) appended by pixel(x, y, bytes).
template <typename Pixel> Bytes scanlines(int width, int height, Pixel pixel) {
    Bytes lines;
    for (int y = 0; y < height; y++) {
        lines.push_back(0);
        for (int x = 0; x < width; x++) {
            pixel(x, y, lines);
        }
    }
    return lines;
}

// The picture with a text chunk put between its pixel data and the closing IEND chunk, its
// checksum broken when asked.
inline Bytes withTextAfterPixels(Bytes png, bool badChecksum) {
    Bytes end(png.end() - 12, png.end());
    png.resize(png.size() - 12);
    const std::string text = std::string("Comment") + '\0' + "made by hand";
    appendChunk(png, "tEXt", Bytes(text.begin(), text.end()));
    if (badChecksum) {
        png.back() ^= 0x01;
    }
    png.insert(png.end(), end.begin(), end.end());
    return png;
}

// A WAV file: a format chunk of the given encoding (1 PCM, 3 floating point), channels and
// bits per sample at 44100 Hz, then the samples' data chunk.
inline Bytes makeWav(int encoding, int channels, int bits, const Bytes& samples) {
    Bytes format;
    const int blockAlign = channels * bits / 8;
    putLittleEndian(format, (uint32_t)encoding, 2);
    putLittleEndian(format, (uint32_t)channels, 2);
    putLittleEndian(format, 44100, 4);
    putLittleEndian(format, (uint32_t)(44100 * blockAlign), 4);
    putLittleEndian(format, (uint32_t)blockAlign, 2);
    putLittleEndian(format, (uint32_t)bits, 2);
    Bytes body = {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '};
    putLittleEndian(body, (uint32_t)format.size(), 4);
    body.insert(body.end(), format.begin(), format.end());
    body.insert(body.end(), {'d', 'a', 't', 'a'});
    putLittleEndian(body, (uint32_t)samples.size(), 4);
    body.insert(body.end(), samples.begin(), samples.end());
    if (samples.size() % 2 == 1) {
        body.push_back(0);
    }
    Bytes wav = {'R', 'I', 'F', 'F'};
    putLittleEndian(wav, (uint32_t)body.size(), 4);
    wav.insert(wav.end(), body.begin(), body.end());
    return wav;
}

// The first fraction of the bytes.
inline Bytes cutAt(Bytes bytes, double fraction) {
    bytes.resize((size_t)((double)bytes.size() * fraction));
    return bytes;
}

// A named pipe in place of a data file, fed with the bytes of a whole, valid file by a writer
// thread of its own. A loader that opened the pipe would read a complete file from it and
// load it, so a refusal shows that the pipe was never read, and no loader can hang on it,
// whatever it does.
class PipeInPlace {
  public:
    PipeInPlace(const std::string& path, const Bytes& contents) : path(path) {
        mkfifo(path.c_str(), 0600);
        writer = std::thread([this, contents] {
            // A reader that goes away early must not end the test with SIGPIPE.
            sigset_t pipeSignal;
            sigemptyset(&pipeSignal);
            sigaddset(&pipeSignal, SIGPIPE);
            pthread_sigmask(SIG_BLOCK, &pipeSignal, nullptr);
            // Waits for a reader: the loader, or the destructor.
            int out = open(this->path.c_str(), O_WRONLY);
            for (size_t at = 0; out >= 0 && at < contents.size();) {
                ssize_t written = write(out, contents.data() + at, contents.size() - at);
                if (written <= 0) {
                    break;
                }
                at += (size_t)written;
            }
            if (out >= 0) {
                close(out);
            }
            done = true;
        });
    }
    ~PipeInPlace() {
        // Opened for reading and writing the pipe opens at once and is a reader that lets the
        // writer open; taking what it writes lets it finish.
        int keeper = open(path.c_str(), O_RDWR | O_NONBLOCK);
        unsigned char drained[65536];
        while (!done) {
            if (keeper < 0 || read(keeper, drained, sizeof drained) <= 0) {
                std::this_thread::yield();
            }
        }
        writer.join();
        if (keeper >= 0) {
            close(keeper);
        }
        unlink(path.c_str());
    }
    PipeInPlace(const PipeInPlace&) = delete;
    PipeInPlace& operator=(const PipeInPlace&) = delete;

  private:
    std::string path;
    std::atomic<bool> done{false};
    std::thread writer;
};
