#pragma once
// One page of the screen: its pixels, the characters last written into its text cells
// with their colours, and its text cursor. Private to the screen's implementation.

#include <cstdint>
#include <vector>

#include "platform/video/screen.h"

namespace platform {

struct Screen::Page {
  std::vector<uint8_t> pixels;      // one colour index a pixel, row by row
  std::vector<uint8_t> cells;       // character codes, row by row
  std::vector<uint8_t> attributes;  // foreground (bits 0-4) and background (bits 5-7)
  TextCursor cursor;

  void ResetCells(int rows, int columns, uint8_t attribute) {
    cells.assign(static_cast<size_t>(rows) * columns, ' ');
    attributes.assign(static_cast<size_t>(rows) * columns, attribute);
    cursor = TextCursor{};
  }
};

// The bytes of one row of an image block of `width` pixels in the mode's layout (see
// image.cpp).
inline size_t ImageRowBytes(const ModeInfo& m, int width) {
  if (m.bits_per_pixel == 8) return static_cast<size_t>(width);
  return static_cast<size_t>(m.planes) * ((static_cast<size_t>(width) + 7) / 8);
}

}  // namespace platform
