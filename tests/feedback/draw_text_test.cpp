// DrawText: the ROM font's set bits stamped into FrameBuffer as dots of 2 x 2 pixels,
// 2 pixels apart across and 1 down. The glyphs of the tests' own characters are written
// into the emulated ROM, so that each case shows one rule.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "feedback/feedback.h"
#include "platform/machine/machine.h"

namespace {

using feedback::kWidth;

class StampedText : public ::testing::Test {
 protected:
  void SetUp() override {
    program.StartUp();
    // A grey picture shows which pixels the stamp left alone.
    for (int p = 0; p < feedback::kPixels; ++p) program.FramePixel(p) = kGrey;
  }

  // Gives character `code` these glyph rows (the top first) in the ROM font.
  void SetGlyph(uint8_t code, const std::vector<uint8_t>& rows) {
    for (size_t r = 0; r < 8; ++r) {
      machine.memory().Write8(platform::Memory::kRomFont8x8 + 8u * code + r, r < rows.size() ? rows[r] : 0);
    }
  }

  void Draw(int x, int y, const std::string& text, int colour) {
    const auto cx = static_cast<int16_t>(x);
    const auto cy = static_cast<int16_t>(y);
    const auto ink = static_cast<int16_t>(colour);
    program.DrawText(cx, cy, text, ink);
  }

  // The picture as rows of characters: '#' for the ink, '.' for anything else, over the
  // rectangle from (x, y), w pixels wide and h high.
  std::vector<std::string> Rows(int x, int y, int w, int h, int ink) const {
    std::vector<std::string> rows;
    for (int j = y; j < y + h; ++j) {
      std::string row;
      for (int i = x; i < x + w; ++i) row += program.FramePixel(kWidth * j + i) == ink ? '#' : '.';
      rows.push_back(row);
    }
    return rows;
  }

  // How many pixels of the picture differ from the grey.
  int Changed() const {
    int n = 0;
    for (int p = 0; p < feedback::kPixels; ++p) n += program.FramePixel(p) != kGrey;
    return n;
  }

  static constexpr uint8_t kGrey = 100;
  platform::Machine machine{platform::MachineSettings{}};
  feedback::Feedback program{machine};
};

TEST_F(StampedText, TwoLeftmostBitsMakeARunOfFourPixelsOnTwoRows) {
  SetGlyph(1, {0b11000000});
  Draw(10, 20, "\x01", 7);
  EXPECT_EQ(Rows(9, 19, 6, 4, 7), (std::vector<std::string>{"......", ".####.", ".####.", "......"}));
  EXPECT_EQ(Changed(), 8);
}

TEST_F(StampedText, DotsAreTwoApartAcrossAndGlyphRowsOverlapByOne) {
  // Bits 7 and 5 on rows 0 and 1, bit 0 on row 7: a character covers 16 x 9 pixels.
  SetGlyph(2, {0b10100000, 0b10100000, 0, 0, 0, 0, 0, 0b00000001});
  Draw(50, 60, "\x02", 9);
  EXPECT_EQ(Rows(50, 60, 16, 9, 9), (std::vector<std::string>{
                                         "##..##..........",
                                         "##..##..........",
                                         "##..##..........",
                                         "................",
                                         "................",
                                         "................",
                                         "................",
                                         "..............##",
                                         "..............##",
                                     }));
  EXPECT_EQ(Changed(), 12 + 4);
}

TEST_F(StampedText, CharactersFollowEverySixteenPixels) {
  SetGlyph(1, {0b10000000});
  SetGlyph(3, {0b00000001});
  Draw(0, 0, "\x01\x03\x01", 5);
  EXPECT_EQ(Rows(0, 0, 48, 2, 5), (std::vector<std::string>(2, "##............................####..............")));
}

TEST_F(StampedText, TextAtItsFirstCornerStaysInsideItsRectangle) {
  // "T-OS 2004" at (70, 40), as the program stamps it, from the ROM's own glyphs.
  Draw(70, 40, feedback::kStampText, feedback::kStampColour);
  int inside = 0;
  for (int y = 0; y < feedback::kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const int value = program.FramePixel(kWidth * y + x);
      if (value == kGrey) continue;
      EXPECT_EQ(value, 255);
      EXPECT_TRUE(x >= 70 && x <= 213 && y >= 40 && y <= 48) << x << "," << y;
      ++inside;
    }
  }
  EXPECT_GT(inside, 100);
}

TEST_F(StampedText, TextDoesNotClipButRunsOnIntoTheNextRow) {
  // Past the right edge a dot lands at the start of the row below; intended.
  SetGlyph(1, {0b00000001});
  Draw(306, 10, "\x01", 3);
  EXPECT_EQ(program.FramePixel(kWidth * 10 + 320), 3);  // (0, 11)
  EXPECT_EQ(program.FramePixel(kWidth * 11 + 321), 3);  // (1, 12)
  EXPECT_EQ(Changed(), 4);
}

TEST_F(StampedText, DotBeyondThePictureIsARuntimeError) {
  SetGlyph(1, {0, 0, 0, 0, 0, 0, 0, 0b10000000});
  try {
    Draw(0, 193, "\x01", 3);
    FAIL() << "the dot below the picture was written";
  } catch (const platform::RuntimeError& e) {
    EXPECT_EQ(e.code(), platform::ErrorCode::kSubscriptOutOfRange);
  }
}

}  // namespace
