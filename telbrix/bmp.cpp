#include "telbrix/bmp.h"

#include <algorithm>

#include "platform/machine/error.h"
#include "platform/video/screen.h"

namespace telbrix {

namespace {

uint8_t ByteAt(std::string_view bytes, size_t index) {
  return index < bytes.size() ? static_cast<uint8_t>(bytes[index]) : 0;
}

int32_t ReadLe32(std::string_view bytes, size_t index) {
  const uint32_t value = static_cast<uint32_t>(ByteAt(bytes, index)) |
                         static_cast<uint32_t>(ByteAt(bytes, index + 1)) << 8 |
                         static_cast<uint32_t>(ByteAt(bytes, index + 2)) << 16 |
                         static_cast<uint32_t>(ByteAt(bytes, index + 3)) << 24;
  return static_cast<int32_t>(value);
}

}  // namespace

BmpHeader BmpHeader::From(std::string_view first_bytes) {
  BmpHeader header;
  for (size_t k = 1; k < header.element.size(); ++k) {
    header.element[k] = ReadLe32(first_bytes, 2 + 4 * (k - 1));
  }
  return header;
}

BmpVerdict CheckBmp(std::string_view first_bytes, int64_t file_length) {
  if (first_bytes.size() < static_cast<size_t>(kBmpHeaderBytes)) return BmpVerdict::kNotValid;
  const BmpHeader header = BmpHeader::From(first_bytes);
  if (first_bytes.substr(0, 2) != "BM" || header.info_size() != 40) return BmpVerdict::kNotValid;
  if (header.compression() != 0) return BmpVerdict::kCompressed;
  // A width of zero reads rows of no bytes and never reaches the end of the file. These
  // come after the compression check: a compressed file is refused as such whatever else
  // its header says.
  if (header.width() <= 0) return BmpVerdict::kNotValid;
  if (header.pixel_offset() > file_length) return BmpVerdict::kNotValid;
  return BmpVerdict::kShow;
}

int32_t PaletteValue(std::string_view palette, int attribute) {
  const size_t at = 4 * static_cast<size_t>(attribute);
  // An entry that the bytes before the pixel data do not hold cannot be read.
  if (attribute < 0 || at + 4 > palette.size()) platform::Fail(platform::ErrorCode::kIllegalFunctionCall);
  const int32_t blue = ByteAt(palette, at);
  const int32_t green = ByteAt(palette, at + 1);
  const int32_t red = ByteAt(palette, at + 2);
  // The DAC holds six bits a component: each 8-bit component is cut to its top six.
  return red / 4 + 256 * (green / 4) + 65536 * (blue / 4);
}

int64_t BmpRowLength(int32_t width) {
  // Whole groups of 8 pixels: the padding to 4 bytes of a row of 4-bit pixels.
  return (((static_cast<int64_t>(width) - 1) | 7) + 1) / 2;
}

int BmpFirstRowY(int32_t height) { return static_cast<int16_t>(static_cast<uint16_t>(height & 0xFFFF)); }

void DrawBmpRow(platform::Screen& screen, std::string_view row, int32_t width, int y) {
  // Rows above or below the screen are clipped whole.
  if (y < 0 || y >= screen.height()) return;
  int64_t count = std::min<int64_t>(width / 2, static_cast<int64_t>(row.size()));
  // Pixels right of the screen are clipped: byte i lands at x = 2i and 2i + 1.
  count = std::min<int64_t>(count, screen.width() / 2);
  for (int64_t i = 1; i <= count; ++i) {
    const uint8_t b = static_cast<uint8_t>(row[static_cast<size_t>(i - 1)]);
    const int x = static_cast<int>(2 * i);
    // Pixel k of a row lands at x = k + 2, the low nibble drawn first, as the viewer
    // always did (intended).
    screen.PSet(x + 1, y, b & 0x0F);
    screen.PSet(x, y, b >> 4);
  }
}

}  // namespace telbrix
