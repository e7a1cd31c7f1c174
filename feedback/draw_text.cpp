// The stamping of a text into FrameBuffer, in enlarged dots, from the ROM's 8 x 8 font.

#include <string>

#include "feedback/feedback.h"
#include "platform/console/arith.h"

namespace feedback {

namespace {

// The PC video ROM's 8 x 8 font: 8 bytes a character code, the top row first, bit 7 the
// leftmost pixel.
constexpr uint16_t kFontSegment = 0xF000;
constexpr uint16_t kFontOffset = 0xFA6E;
constexpr int kGlyphRows = 8;
constexpr int kGlyphColumns = 8;

// DrawText's own work: each character's code and the loop's step and test (3); each
// glyph row's font address and the loop (4), the ROM read being the machine's; each of
// its columns the mask looked up, the bit tested and the loop (5); each dot its address
// (3) and its four pixels stored with their offsets (7).
constexpr uint64_t kStampOpsPerCharacter = 3;
constexpr uint64_t kStampOpsPerGlyphRow = 4 + kGlyphColumns * 5;
constexpr uint64_t kStampOpsPerDot = 3 + 7;

}  // namespace

void Feedback::FillBitMaskTable() {
  // Entry b picks the pixel in column b of a font row: 2 to the power 7 - b.
  for (int b = 0; b < kGlyphColumns; ++b) {
    bit_mask_table_[static_cast<size_t>(b)] =
        platform::RoundToInteger(platform::PowerSingle(2, static_cast<float>(7 - b)));
  }
}

void Feedback::DrawText(const int16_t& x, const int16_t& y, const std::string& text, const int16_t& colour) {
  const int32_t base = kWidth * static_cast<int32_t>(y) + x;
  const auto ink = static_cast<uint8_t>(colour);
  // A dot covers its own pixel, the one to its right and the two below them.
  auto stamp_dot = [&](int32_t at) {
    for (const int32_t pixel : {at, at + 1, at + kWidth, at + kWidth + 1}) {
      // There is no clipping; a dot that would fall outside the picture is refused
      // rather than written past it.
      if (pixel < 0 || pixel >= kPixels) platform::Fail(platform::ErrorCode::kSubscriptOutOfRange);
      FramePixel(pixel) = ink;
    }
  };
  uint64_t dots = 0;
  int32_t e = 0;
  for (const char character : text) {
    const auto c = static_cast<uint8_t>(character);
    for (int r = 0; r < kGlyphRows; ++r) {
      const uint8_t g = machine_.Peek(kFontSegment, static_cast<uint16_t>(kFontOffset + kGlyphRows * c + r));
      for (int b = 0; b < kGlyphColumns; ++b) {
        if ((g & bit_mask_table_[static_cast<size_t>(b)]) == 0) continue;
        // Rows 1 pixel apart and columns 2: every dot also covers the row below its own.
        stamp_dot(base + e + kWidth * r + 2 * b);
        ++dots;
      }
    }
    // Characters follow every 16 pixels with no gap added.
    e += kCharacterWidth;
  }
  machine_.ChargeWork(text.size() * (kStampOpsPerCharacter + kGlyphRows * kStampOpsPerGlyphRow) +
                      dots * kStampOpsPerDot);
}

}  // namespace feedback
