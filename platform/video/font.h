#pragma once
// The machine's character fonts in code page 437 order, one byte a row with the leftmost
// pixel in the high bit; generated at build time from Debian's console fonts.

#include <cstdint>

namespace platform {

extern const uint8_t kFont8x8[256 * 8];
extern const uint8_t kFont8x16[256 * 16];

}  // namespace platform
