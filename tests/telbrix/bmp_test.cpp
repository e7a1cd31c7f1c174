// The picture checks and the drawing of pixel rows, over bytes built by the tests.
#include "telbrix/bmp.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/machine/clock.h"
#include "platform/machine/error.h"
#include "platform/machine/memory.h"
#include "platform/video/screen.h"
#include "telbrix/bmp_fixture.h"

namespace telbrix {
namespace {

using platform::colour::kWhite;

using testing::BmpFixture;

// One spoiled picture: change alters a good fixture before its bytes are made, then keep_bytes
// cuts the result short.
struct VerdictCase {
  const char* what;
  std::function<void(BmpFixture&)> change;
  size_t keep_bytes;  // 0: the whole file
  BmpVerdict verdict;
};

// The cases with two faults fix the order of the checks: compression is reported ahead of a bad
// width or a bad pixel offset.
TEST(BmpCheckTest, EachHeaderFaultGetsItsVerdict) {
  const VerdictCase cases[] = {
      {"a sound picture", [](BmpFixture&) {}, 0, BmpVerdict::kShow},
      {"a wrong signature", [](BmpFixture& f) { f.signature = "MB"; }, 0, BmpVerdict::kNotValid},
      {"an OS/2 header of 12 bytes", [](BmpFixture& f) { f.info_size = 12; }, 0, BmpVerdict::kNotValid},
      {"a 124-byte header", [](BmpFixture& f) { f.info_size = 124; }, 0, BmpVerdict::kNotValid},
      {"run-length compression", [](BmpFixture& f) { f.compression = 2; }, 0, BmpVerdict::kCompressed},
      {"compression and a width of zero",
       [](BmpFixture& f) {
         f.compression = 1;
         f.width = 0;
       },
       0, BmpVerdict::kCompressed},
      {"compression and pixel data beyond the end",
       [](BmpFixture& f) {
         f.compression = 2;
         // Only the header's statement changes; the fixture still puts the pixels at 118.
         f.stated_pixel_offset = 0x7FFFFFF0;
       },
       0, BmpVerdict::kCompressed},
      {"a width of zero", [](BmpFixture& f) { f.width = 0; }, 0, BmpVerdict::kNotValid},
      {"a negative width", [](BmpFixture& f) { f.width = -4; }, 0, BmpVerdict::kNotValid},
      {"pixel data beyond the end", [](BmpFixture& f) { f.stated_pixel_offset = 0x7FFFFFF0; }, 0, BmpVerdict::kNotValid},
      {"pixel data at a negative offset", [](BmpFixture& f) { f.stated_pixel_offset = -8; }, 0, BmpVerdict::kShow},
      {"a file shorter than the headers", [](BmpFixture&) {}, 53, BmpVerdict::kNotValid},
      {"only the headers", [](BmpFixture&) {}, 54, BmpVerdict::kNotValid},
      {"a huge width", [](BmpFixture& f) { f.width = 0x7FFFFFFF; }, 0, BmpVerdict::kShow},
  };
  for (const VerdictCase& c : cases) {
    // A new picture for each case, so that no change carries over to the next.
    BmpFixture f = BmpFixture::Pattern(4, 2);
    c.change(f);
    std::string bytes = f.Bytes();
    if (c.keep_bytes != 0) bytes.resize(c.keep_bytes);
    // CheckBmp sees only the header bytes and is told the file size separately. For the 53-byte
    // case substr returns just what is there.
    const std::string first = bytes.substr(0, kBmpHeaderBytes);
    EXPECT_EQ(CheckBmp(first, static_cast<int64_t>(bytes.size())), c.verdict) << c.what;
  }
}

// Element 1 starts at offset 2 and each further one 4 bytes on, so element 12 is at offset 46, the
// number of colours used.
TEST(BmpCheckTest, HeaderElementsAreTheLittleEndianValuesFromOffsetTwo) {
  BmpFixture f = BmpFixture::Pattern(100, 50);
  const BmpHeader h = BmpHeader::From(f.Bytes());
  EXPECT_EQ(h.element[1], static_cast<int32_t>(f.Bytes().size()));
  EXPECT_EQ(h.pixel_offset(), 118);
  EXPECT_EQ(h.info_size(), 40);
  EXPECT_EQ(h.width(), 100);
  EXPECT_EQ(h.height(), 50);
  // Two 16-bit fields share this element: 1 plane in the low half, 4 bits per pixel in the high
  // half.
  EXPECT_EQ(h.element[7], 1 + 65536 * 4);
  EXPECT_EQ(h.compression(), 0);
  EXPECT_EQ(h.element[12], 16);
}

TEST(BmpPaletteTest, ComponentsAreCutToSixBits) {
  // Entry 1: blue 255, green 128, red 7.
  std::string palette(64, '\0');
  // An entry holds blue first, but blue ends up highest in the value: 255 / 4 = 63 times 65536,
  // 128 / 4 = 32 times 256, and 7 / 4 = 1.
  palette[4] = static_cast<char>(255);
  palette[5] = static_cast<char>(128);
  palette[6] = static_cast<char>(7);
  EXPECT_EQ(PaletteValue(palette, 0), 0);
  EXPECT_EQ(PaletteValue(palette, 1), 1 + 256 * 32 + 65536 * 63);
}

TEST(BmpPaletteTest, AnEntryBeyondThePaletteBytesIsAnIllegalFunctionCall) {
  // Entry 14 ends at byte 59 and is whole. Entry 15 has its three colours in bytes 60 to 62 but
  // lacks the fourth byte, which is enough for the error.
  const std::string palette(63, '\x10');
  EXPECT_EQ(PaletteValue(palette, 14), 4 + 256 * 4 + 65536 * 4);
  try {
    PaletteValue(palette, 15);
    ADD_FAILURE() << "no error";
  } catch (const platform::RuntimeError& e) {
    EXPECT_EQ(e.code(), platform::ErrorCode::kIllegalFunctionCall);
  }
}

TEST(BmpRowTest, RowLengthCoversWholeGroupsOfEightPixels) {
  // A width of 100 needs 13 groups of 4 bytes, 52 in all. The largest width checks that rounding
  // up does not overflow 32 bits.
  const std::pair<int32_t, int64_t> cases[] = {
      {1, 4}, {8, 4}, {9, 8}, {16, 8}, {17, 12}, {100, 52}, {101, 52}, {0x7FFFFFFF, 0x40000000},
  };
  for (auto [width, bytes] : cases) EXPECT_EQ(BmpRowLength(width), bytes) << width;
}

TEST(BmpRowTest, FirstRowYIsTheLowSixteenBitsOfTheHeight) {
  // The low 16 bits are taken as signed: 65543 gives 7 and 40000 gives -25536.
  const std::pair<int32_t, int> cases[] = {{50, 50}, {65536 + 7, 7}, {-50, -50}, {40000, 40000 - 65536}};
  for (auto [height, y] : cases) EXPECT_EQ(BmpFirstRowY(height), y) << height;
}

class DrawRowTest : public ::testing::Test {
 protected:
  // The white ground lets each test tell pixels that were drawn from those left alone.
  void SetUp() override {
    screen.SetMode(12);
    screen.FillBox(0, 0, 639, 479, kWhite);
  }
  platform::Clock clock;
  platform::Memory memory;
  // Must stay below clock and memory, as members are built in the order of declaration and the
  // screen is given both.
  platform::Screen screen{clock, memory};
};

TEST_F(DrawRowTest, PixelsLandTwoToTheRightLowNibbleOnTheOddColumn) {
  // Byte 0x12 puts colour 1 at column 2 and colour 2 at column 3. The white neighbours show that
  // nothing spills over.
  DrawBmpRow(screen, std::string("\x12\x34\x56\x78", 4), 8, 10);
  EXPECT_EQ(screen.Point(0, 10), kWhite);
  EXPECT_EQ(screen.Point(1, 10), kWhite);
  for (int k = 0; k < 8; ++k) EXPECT_EQ(screen.Point(k + 2, 10), k + 1) << k;
  EXPECT_EQ(screen.Point(10, 10), kWhite);
  EXPECT_EQ(screen.Point(2, 9), kWhite);
  EXPECT_EQ(screen.Point(2, 11), kWhite);
}

TEST_F(DrawRowTest, AnOddWidthLosesItsLastPixel) {
  // The third pixel, colour 3, is the high nibble of 0x30 and would land at column 4, which must
  // stay white.
  DrawBmpRow(screen, std::string("\x12\x30\x00\x00", 4), 3, 0);
  EXPECT_EQ(screen.Point(2, 0), 1);
  EXPECT_EQ(screen.Point(3, 0), 2);
  EXPECT_EQ(screen.Point(4, 0), kWhite);
}

TEST_F(DrawRowTest, AShortRowDrawsOnlyTheBytesRead) {
  // The width promises 16 pixels, but one byte holds two: 0xAB gives colours 10 and 11.
  DrawBmpRow(screen, std::string("\xAB", 1), 16, 5);
  EXPECT_EQ(screen.Point(2, 5), 10);
  EXPECT_EQ(screen.Point(3, 5), 11);
  EXPECT_EQ(screen.Point(4, 5), kWhite);
}

TEST_F(DrawRowTest, RowsOffTheScreenAreClipped) {
  // 400 bytes hold 800 pixels, more than the 640 columns, so the last row is also cut at the right
  // edge. Rows -1 and 480 lie just outside the screen.
  const std::string row(400, '\x11');
  DrawBmpRow(screen, row, 800, -1);
  DrawBmpRow(screen, row, 800, 480);
  DrawBmpRow(screen, row, 800, 479);
  EXPECT_EQ(screen.Point(639, 479), 1);
  EXPECT_EQ(screen.Point(2, 479), 1);
  EXPECT_EQ(screen.Point(1, 479), kWhite);
  EXPECT_EQ(screen.Point(2, 478), kWhite);
}

}  // namespace
}  // namespace telbrix
