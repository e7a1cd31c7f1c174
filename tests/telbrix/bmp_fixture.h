#pragma once
// 4-bit BMP pictures for the tests, written byte by byte from the file format: the file
// header, the 40-byte information header, 16 palette entries (blue, green, red, 0), then
// the rows bottom first, two pixels a byte (left in the high nibble), each row padded to
// a multiple of 4 bytes.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "support/bytes.h"

namespace telbrix::testing {

struct Rgb {
  uint8_t red = 0;
  uint8_t green = 0;
  uint8_t blue = 0;
};

using test_support::AppendLe16;
using test_support::AppendLe32;

struct BmpFixture {
  std::string signature = "BM";
  int32_t info_size = 40;
  int32_t width = 4;
  int32_t height = 2;
  int32_t compression = 0;
  // Where the pixel data starts: after the 54 header bytes and 16 palette entries.
  int32_t pixel_offset = 118;
  // What the header says the pixel data offset is, when it lies about it.
  std::optional<int32_t> stated_pixel_offset;
  std::array<Rgb, 16> palette{};
  // Colour indices of each row as the file holds them: the picture's bottom row first.
  std::vector<std::vector<uint8_t>> rows;

  // A picture of `w` x `h` whose pixel (x, y), y counted from the top, has colour
  // (x + y) % 16, with a palette of distinct colours.
  static BmpFixture Pattern(int w, int h) {
    BmpFixture f;
    f.width = w;
    f.height = h;
    for (int i = 0; i < 16; ++i) {
      f.palette[static_cast<size_t>(i)] = Rgb{static_cast<uint8_t>(16 * i), static_cast<uint8_t>(255 - 8 * i),
                                              static_cast<uint8_t>(4 * i + 3)};
    }
    for (int row = h - 1; row >= 0; --row) {
      std::vector<uint8_t> pixels;
      for (int x = 0; x < w; ++x) pixels.push_back(static_cast<uint8_t>((x + row) % 16));
      f.rows.push_back(pixels);
    }
    return f;
  }

  // The bytes of one row: two pixels a byte, padded to a multiple of 4 bytes.
  static std::string RowBytes(const std::vector<uint8_t>& pixels) {
    std::string out;
    for (size_t i = 0; i < pixels.size(); i += 2) {
      const uint8_t high = pixels[i] & 15;
      const uint8_t low = i + 1 < pixels.size() ? pixels[i + 1] & 15 : 0;
      out.push_back(static_cast<char>(high << 4 | low));
    }
    while (out.size() % 4 != 0) out.push_back('\0');
    return out;
  }

  std::string Bytes() const {
    std::string pixel_data;
    for (const auto& r : rows) pixel_data += RowBytes(r);
    std::string body;  // everything from offset 54
    for (const Rgb& c : palette) {
      body.push_back(static_cast<char>(c.blue));
      body.push_back(static_cast<char>(c.green));
      body.push_back(static_cast<char>(c.red));
      body.push_back('\0');
    }
    if (pixel_offset >= 54) body.resize(static_cast<size_t>(pixel_offset - 54), '\0');
    body += pixel_data;

    std::string out = signature.substr(0, 2);
    AppendLe32(out, static_cast<uint32_t>(54 + body.size()));  // file size
    AppendLe32(out, 0);                                         // reserved
    AppendLe32(out, static_cast<uint32_t>(stated_pixel_offset.value_or(pixel_offset)));
    AppendLe32(out, static_cast<uint32_t>(info_size));
    AppendLe32(out, static_cast<uint32_t>(width));
    AppendLe32(out, static_cast<uint32_t>(height));
    AppendLe16(out, 1);  // planes
    AppendLe16(out, 4);  // bits per pixel
    AppendLe32(out, static_cast<uint32_t>(compression));
    AppendLe32(out, static_cast<uint32_t>(pixel_data.size()));  // image size
    AppendLe32(out, 2835);                                      // 72 dots an inch
    AppendLe32(out, 2835);
    AppendLe32(out, 16);  // colours used
    AppendLe32(out, 0);   // important colours
    return out + body;
  }
};

// The VGA palette value the viewer sets for a colour: each component cut to 6 bits.
inline int32_t VgaValue(const Rgb& c) { return c.red / 4 + 256 * (c.green / 4) + 65536 * (c.blue / 4); }

}  // namespace telbrix::testing
