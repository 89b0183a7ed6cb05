#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include <allegro5/allegro.h>

// One of the game's data files (a texture, the font, a sound effect) opened for reading so
// that start-up can never block on it: anything but a regular file (a named pipe, a device, a
// folder) is refused before it is opened, and again from the opened descriptor, which is
// opened without waiting for a writer. A refused or unreadable file gives a short reason for
// the start-up line that names it.
class AssetFile {
  public:
    // No data file of the game comes near this; a larger one is not read whole.
    static constexpr std::size_t maxBytes = 64 * 1024 * 1024;

    explicit AssetFile(const std::string& path);
    ~AssetFile();
    AssetFile(const AssetFile&) = delete;
    AssetFile& operator=(const AssetFile&) = delete;

    // Whether the file is open: a regular file.
    bool isOpen() const { return descriptor >= 0; }
    // Why the file is not open, or why the last read failed.
    const std::string& failure() const { return failure_; }

    // The first count bytes, or the whole file when it is shorter.
    bool readStart(std::size_t count, std::vector<unsigned char>& bytes);
    // The whole file; false when it is larger than maxBytes.
    bool readAll(std::vector<unsigned char>& bytes);
    // Hands the open descriptor, read from its start, to an Allegro file that the caller owns
    // and closes with al_fclose; null (failure() says why) when the file is not open.
    ALLEGRO_FILE* release();

    // The reason for a file whose first bytes are not of the wanted format ("a PNG"), naming
    // what they are when they belong to a well-known one: "not a PNG but a JPEG image".
    static std::string wrongFormat(const std::string& wanted,
                                   const std::vector<unsigned char>& start);

  private:
    bool readAt(std::size_t offset, std::size_t count, std::vector<unsigned char>& bytes);

    int descriptor = -1;
    std::size_t size = 0;
    std::string failure_;
};
