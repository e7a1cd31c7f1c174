// Image blocks: their size and capture in the layouts that programs hold in their arrays
// (the put is in image_put.cpp).
//
// Layout (all modes): a 16-bit little-endian width in bits of one plane's row (pixels x
// bits a pixel), a 16-bit height in rows, then the rows from top to bottom.
//   modes 7 and 12: each row is its four planes, plane 0 first; each plane's row holds
//                   8 pixels a byte, leftmost in the high bit, padded to whole bytes
//   mode 2:         one plane, 8 pixels a byte
//   mode 13:        one byte a pixel

#include <algorithm>

#include "platform/machine/error.h"
#include "platform/video/screen.h"
#include "platform/video/screen_page.h"

namespace platform {

size_t Screen::ImageBytes(int x1, int y1, int x2, int y2) const {
  const int w = std::abs(x2 - x1) + 1;
  const int h = std::abs(y2 - y1) + 1;
  return 4 + ImageRowBytes(info_, w) * static_cast<size_t>(h);
}

void Screen::Get(int x1, int y1, int x2, int y2, std::span<uint8_t> array) {
  if (info_.text) Fail(ErrorCode::kIllegalFunctionCall);
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  if (x1 < 0 || y1 < 0 || x2 >= info_.width || y2 >= info_.height) Fail(ErrorCode::kIllegalFunctionCall);
  const int w = x2 - x1 + 1;
  const int h = y2 - y1 + 1;
  if (array.size() < ImageBytes(x1, y1, x2, y2)) Fail(ErrorCode::kIllegalFunctionCall);
  const int width_bits = w * info_.bits_per_pixel;
  array[0] = static_cast<uint8_t>(width_bits & 0xFF);
  array[1] = static_cast<uint8_t>(width_bits >> 8);
  array[2] = static_cast<uint8_t>(h & 0xFF);
  array[3] = static_cast<uint8_t>(h >> 8);
  const Page& p = active();
  size_t at = 4;
  const size_t plane_bytes = (static_cast<size_t>(w) + 7) / 8;
  for (int y = y1; y <= y2; ++y) {
    const uint8_t* row = &p.pixels[static_cast<size_t>(y) * info_.width];
    if (info_.bits_per_pixel == 8) {
      std::copy(row + x1, row + x2 + 1, array.begin() + static_cast<ptrdiff_t>(at));
      at += static_cast<size_t>(w);
      continue;
    }
    for (int plane = 0; plane < info_.planes; ++plane) {
      std::fill(array.begin() + static_cast<ptrdiff_t>(at), array.begin() + static_cast<ptrdiff_t>(at + plane_bytes), 0);
      for (int i = 0; i < w; ++i) {
        if ((row[x1 + i] >> plane) & 1) array[at + static_cast<size_t>(i / 8)] |= static_cast<uint8_t>(0x80 >> (i % 8));
      }
      at += plane_bytes;
    }
  }
  Charge(static_cast<uint64_t>(w) * h);
}

}  // namespace platform
