#pragma once

#include <cstddef>
#include <string>
#include <vector>

// A PNG picture decoded whole by libpng into 8-bit RGBA rows, its colours corrected for a
// display gamma of 2.2 as Allegro's own PNG loader corrects them. Decoding reads every chunk up
// to IEND and treats a checksum error in any chunk, critical or not, as damage: a file that
// fails anywhere gives no picture at all.
class PngImage {
  public:
    // Pictures wider or taller than this are refused from their header, before any pixel
    // memory is taken.
    explicit PngImage(unsigned maxSide) : maxSide_(maxSide) {}

    // Decodes the bytes of a whole PNG file. False, with the reason in failure() and no
    // pixels kept, when the bytes are not a complete, intact PNG no larger than maxSide.
    bool decode(const std::vector<unsigned char>& bytes);

    // Whether the bytes start with the PNG signature.
    static bool hasSignature(const std::vector<unsigned char>& start);
    // The width and height that the header at the start of a PNG file gives, read before
    // the rest of the file is; false when the start is not a PNG signature and an intact
    // header.
    static bool readSize(const std::vector<unsigned char>& start, unsigned& width,
                         unsigned& height);
    // How many bytes of a file readSize needs.
    static constexpr std::size_t sizeHeaderBytes = 33;

    int width() const { return width_; }
    int height() const { return height_; }
    // Row after row, four bytes per pixel (red, green, blue, alpha, not premultiplied).
    const std::vector<unsigned char>& pixels() const { return pixels_; }
    const std::string& failure() const { return failure_; }

  private:
    unsigned maxSide_;
    int width_ = 0;
    int height_ = 0;
    std::vector<unsigned char> pixels_;
    std::string failure_;
};
