#pragma once
// The 16-colour BMP picture as the viewer reads it: the 14-byte file header ("BM") and the
// 40-byte information header, the palette of 4-byte entries (blue, green, red, 0) up to
// the pixel data, then rows of 4-bit pixels, bottom row first, left pixel in the high
// nibble, each row padded to a multiple of 4 bytes.

#include <array>
#include <cstdint>
#include <string_view>

namespace platform {
class Screen;
}

namespace telbrix {

// The file header and the information header together.
inline constexpr int kBmpHeaderBytes = 54;
// The attributes of the 16-colour screen that take a palette entry from the picture.
inline constexpr int kPaletteEntries = 16;
// Bytes of palette that the 16 entries need: fewer cannot be read (a pixel data offset
// below 118).
inline constexpr int kPaletteBytes = 4 * kPaletteEntries;

// The 13 little-endian 32-bit values at file offsets 2 to 53: element k (from 1) at
// offset 2 + 4 x (k - 1).
//   k  offset  field
//   1   2      file size                       (not used)
//   2   6      reserved                        (not used)
//   3  10      offset of the pixel data
//   4  14      size of the information header  (must be 40)
//   5  18      width in pixels
//   6  22      height in pixels                (low 16 bits: y of the first row drawn)
//   7  26      planes, bits per pixel          (not examined)
//   8  30      compression                     (must be 0)
//   9..13      image size, resolutions, colours used and important (not used)
struct BmpHeader {
  std::array<int32_t, 14> element{};  // element[0] is not used

  // Copies bytes 2 to 53 of the file's first bytes (missing bytes read as 0).
  static BmpHeader From(std::string_view first_bytes);

  int32_t pixel_offset() const { return element[3]; }
  int32_t info_size() const { return element[4]; }
  int32_t width() const { return element[5]; }
  int32_t height() const { return element[6]; }
  int32_t compression() const { return element[8]; }
};

// What the checks of a picture's first bytes decided.
enum class BmpVerdict : uint8_t {
  kShow,        // draw it
  kNotValid,    // "Not a valid *.BMP file!"
  kCompressed,  // "This program will not diplay RLE encoded files"
};

// Checks the first bytes read (up to 54) of a file of `file_length` bytes. Besides the
// signature, the header size and the compression, a file too short to hold the headers,
// a width of zero or less and pixel data said to start beyond the end of the file are
// not valid either: they would otherwise be read for ever or without bound.
BmpVerdict CheckBmp(std::string_view first_bytes, int64_t file_length);

// The VGA palette value (red + 256 x green + 65536 x blue, six bits each) of palette
// entry `attribute`; Illegal function call when the palette bytes do not hold it.
int32_t PaletteValue(std::string_view palette, int attribute);

// The bytes of one padded row of 4-bit pixels: (((width - 1) OR 7) + 1) / 2.
int64_t BmpRowLength(int32_t width);

// The first row's y: the low 16 bits of the height, taken as a signed integer.
int BmpFirstRowY(int32_t height);

// Draws one row read from the file at y: byte i (from 1) sets pixel 2i + 1 to its low
// nibble, then pixel 2i to its high nibble, for i up to the smaller of width / 2 and the
// bytes read.
void DrawBmpRow(platform::Screen& screen, std::string_view row, int32_t width, int y);

}  // namespace telbrix
