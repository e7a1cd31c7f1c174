/*
 * Checks a Screen by drawing on it and reading the result back, mostly with Point, or by counting
 * a colour over the whole picture so that a stray pixel shows as well as a missing one. The
 * fixture gives each test a fresh Clock, Memory and Screen, and a test selects its mode before it
 * draws because size, colour count and image layout depend on it. Image blocks are tested in two
 * ways: captured with Get and put back, and built by hand from the byte layout, which checks Put
 * without relying on Get. The remaining tests cover palette, pages, text cells, the rendered
 * frame, the mapped memory and the time that drawing costs.
 */
#include "platform/video/screen.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/machine/clock.h"
#include "platform/machine/error.h"
#include "platform/machine/memory.h"

namespace platform {
namespace {

class ScreenTest : public ::testing::Test {
 protected:
  Clock clock;
  Memory memory;
  // Must stay below clock and memory: members are built in the order of declaration, and the
  // screen is built from both.
  Screen screen{clock, memory};

  // Adds each comparison as 0 or 1 over the whole screen, so an exact count also proves that
  // nothing was drawn outside the expected shape.
  int CountColour(int colour) {
    int n = 0;
    for (int y = 0; y < screen.height(); ++y) {
      for (int x = 0; x < screen.width(); ++x) n += screen.Point(x, y) == colour;
    }
    return n;
  }
  // ADD_FAILURE records the failure without throwing, so a call that raises no error falls out of
  // the try block normally. An exception of another type is not caught here and fails the test by
  // itself.
  void ExpectIllegal(const std::function<void()>& f) {
    try {
      f();
      ADD_FAILURE() << "no error";
    } catch (const RuntimeError& e) {
      EXPECT_EQ(e.code(), ErrorCode::kIllegalFunctionCall);
    }
  }
};

TEST_F(ScreenTest, DrawingIsClippedAndPointOffScreenIsMinusOne) {
  screen.SetMode(13);
  screen.Line(-50, 10, 400, 10, 3);
  // The line runs from x = -50 to 400, and only columns 0 to 319 exist in mode 13.
  EXPECT_EQ(CountColour(3), 320);
  screen.FillBox(300, 190, 400, 300, 4);
  // Columns 300 to 319 and rows 190 to 199 are what is left of the box inside 320 x 200.
  EXPECT_EQ(CountColour(4), 20 * 10);
  screen.PSet(-1, 5, 9);
  screen.PSet(320, 5, 9);
  EXPECT_EQ(CountColour(9), 0);
  EXPECT_EQ(screen.Point(-1, 0), -1);
  EXPECT_EQ(screen.Point(0, 200), -1);
  EXPECT_EQ(screen.Point(319, 199), 4);
}

TEST_F(ScreenTest, LineRunsFromTheFirstPointAndIncludesBothEnds) {
  screen.SetMode(13);
  screen.Line(0, 0, 10, 3, 5);
  EXPECT_EQ(screen.Point(0, 0), 5);
  EXPECT_EQ(screen.Point(10, 3), 5);
  // The line is longer in x than in y, so it has one pixel in each of the columns 0 to 10.
  EXPECT_EQ(CountColour(5), 11);
  screen.Line(5, 5, 5, 5, 6);
  EXPECT_EQ(CountColour(6), 1);
}

TEST_F(ScreenTest, BoxOutlineAndFilledBoxCoverTheirCorners) {
  screen.SetMode(12);
  screen.Box(10, 10, 20, 15, 14);
  // Two rows of 11 pixels (x 10 to 20) and two sides of 4 (y 11 to 14); the corners belong to the
  // rows and count once.
  EXPECT_EQ(CountColour(14), 2 * 11 + 2 * 4);
  EXPECT_EQ(screen.Point(15, 12), 0);
  screen.FillBox(20, 15, 10, 10, 2);  // corners in any order
  // Columns 10 to 20 by rows 10 to 15: the fill covers the outline drawn before as well as the
  // inside.
  EXPECT_EQ(CountColour(2), 11 * 6);
}

TEST_F(ScreenTest, CircleUsesTheModesDefaultAspect) {
  // Mode 13 squashes circles to 213/256 vertically: radius 5 spans 11 across, 9 down.
  screen.SetMode(13);
  screen.Circle(155, 155, 5, 15);
  // The start values lie outside the scanned square, so the first pixel found replaces all four.
  // If none is found, the widths below come out negative and the test fails.
  int min_x = 999, max_x = -1, min_y = 999, max_y = -1;
  for (int y = 140; y < 170; ++y) {
    for (int x = 140; x < 170; ++x) {
      if (screen.Point(x, y) == 15) {
        min_x = std::min(min_x, x), max_x = std::max(max_x, x);
        min_y = std::min(min_y, y), max_y = std::max(max_y, y);
      }
    }
  }
  // Across, 2 * 5 + 1 = 11. Down, the radius is 5 * 213 / 256 = 4.16, which rounds to 4 and gives
  // 2 * 4 + 1 = 9.
  EXPECT_EQ(max_x - min_x + 1, 11);
  EXPECT_EQ(max_y - min_y + 1, 9);
  EXPECT_EQ(screen.Point(155, 155), 0);
}

TEST_F(ScreenTest, CircleEdgeCases) {
  screen.SetMode(12);
  screen.Circle(100, 100, 0, 7);  // a circle of radius 0 is its centre
  EXPECT_EQ(CountColour(7), 1);
  screen.Circle(200, 100, 20, 8, CircleShape{{}, {}, 0.01});  // flattened to a line
  // The vertical radius is 20 * 0.01 = 0.2, less than half a pixel, so the circle collapses onto
  // row 100 from x = 180 to 220.
  EXPECT_EQ(CountColour(8), 41);
  screen.Circle(300, 300, 10, 9, CircleShape{{}, {}, 1.0});
  EXPECT_EQ(screen.Point(310, 300), 9);
  EXPECT_EQ(screen.Point(290, 300), 9);
  EXPECT_EQ(screen.Point(300, 290), 9);
  EXPECT_EQ(screen.Point(300, 310), 9);
}

TEST_F(ScreenTest, ArcRunsCounterClockwiseFromStartToEnd) {
  screen.SetMode(12);
  // From 0 to pi/2: the right end to the top; nothing below the centre line.
  screen.Circle(100, 100, 20, 10, CircleShape{0.0, 1.5707963, 1.0});
  // Angle 0 points right, and pi/2 points up, which is a smaller y on the screen: 100 - 20 = 80.
  // The left end at x = 80 is angle pi, past the end of this arc.
  EXPECT_EQ(screen.Point(120, 100), 10);
  EXPECT_EQ(screen.Point(100, 80), 10);
  EXPECT_EQ(screen.Point(80, 100), 0);
  for (int y = 101; y < 125; ++y) {
    for (int x = 75; x < 125; ++x) EXPECT_NE(screen.Point(x, y), 10) << x << "," << y;
  }
  // An arc across the zero angle: 3.0 round to 0.1 covers the left and right ends.
  screen.Circle(300, 100, 20, 11, CircleShape{3.0, 0.1, 1.0});
  EXPECT_EQ(screen.Point(280, 100), 11);
  EXPECT_EQ(screen.Point(320, 100), 11);
  // The top is at pi/2, inside the gap between 0.1 and 3.0 that the arc leaves out. The bottom, at
  // 3 pi/2, is passed on the way from 3.0 round to 0.1.
  EXPECT_EQ(screen.Point(300, 80), 0);
  EXPECT_EQ(screen.Point(300, 120), 11);
}

TEST_F(ScreenTest, PaintStopsAtTheBorderAndFillsNothingFromABorderPixel) {
  screen.SetMode(13);
  screen.Box(10, 10, 30, 30, 15);
  screen.Paint(20, 20, 4, 15);
  // The outline takes rows and columns 10 and 30, which leaves 11 to 29 inside, 19 each way.
  EXPECT_EQ(CountColour(4), 19 * 19);
  EXPECT_EQ(screen.Point(9, 9), 0);
  screen.Paint(10, 10, 5, 15);  // starts on the border
  EXPECT_EQ(CountColour(5), 0);
  // 4-connected: a diagonal gap does not let the fill through.
  screen.Clear();
  screen.Line(50, 50, 60, 60, 2);
  screen.Line(50, 51, 59, 60, 2);
  screen.Paint(0, 199, 3, 2);
  // This pixel lies on the other side of the two lines from the start at (0, 199). Both lines end
  // inside the screen, so the fill gets here around their ends.
  EXPECT_EQ(screen.Point(55, 54), 3);
  screen.Paint(319, 0, 3, 3);
  // No background is left, so the first fill had already reached the far corner; the second one
  // starts on a pixel of its own border colour and has nothing to do.
  EXPECT_EQ(CountColour(0), 0);
}

TEST_F(ScreenTest, PaintThroughPixelsOfThePaintColourTerminates) {
  screen.SetMode(12);
  screen.Box(0, 0, 100, 100, 14);
  screen.FillBox(20, 20, 40, 40, 4);
  screen.Paint(50, 50, 4, 14);
  // The interior is columns and rows 1 to 99. The start lies outside the small box, whose pixels
  // already have the paint colour but are not border, so the fill has to pass over them and still
  // come to an end.
  EXPECT_EQ(CountColour(4), 99 * 99);
}

// One combination of a solid block with a solid background: putting a block of colour `block` over
// `screen_before` should leave `expected`. The colours stay below 16 so that they exist in all
// three modes of the suite.
struct PutCase {
  PutAction action;
  int screen_before;
  int block;
  int expected;
};

// Names the case in the test's listing, the same in every build.
void PrintTo(const PutCase& c, std::ostream* out) {
  *out << "action " << static_cast<int>(c.action) << " on " << c.screen_before << " with " << c.block;
}

// Takes the parameter interface separately because ScreenTest is a plain fixture. The tuple is
// what Combine produces: a mode and a case.
class PutActionTest : public ScreenTest, public ::testing::WithParamInterface<std::tuple<int, PutCase>> {};

TEST_P(PutActionTest, EveryActionCombinesColourIndices) {
  const auto [mode, c] = GetParam();
  screen.SetMode(mode);
  screen.FillBox(0, 0, 9, 9, c.block);
  // The size depends on the mode in force, so it has to be asked for after SetMode.
  std::vector<uint8_t> block(screen.ImageBytes(0, 0, 9, 9));
  screen.Get(0, 0, 9, 9, block);
  screen.FillBox(20, 20, 29, 29, c.screen_before);
  screen.Put(20, 20, block, c.action);
  // The inverted copy inverts within the mode's colour count.
  const int expected = c.action == PutAction::kInvert ? (~c.block & (screen.info().colours - 1)) : c.expected;
  // For the inverted block of colour 6 this is ~6 & 15 = 9 with 16 colours, but ~6 & 255 = 249 in
  // mode 13, so the table's own value serves only the other actions.
  EXPECT_EQ(screen.Point(20, 20), expected);
  EXPECT_EQ(screen.Point(29, 29), expected);
  // One pixel beyond the block's lower right corner, which must stay untouched.
  EXPECT_EQ(screen.Point(30, 30), 0);
}

// Three modes by five cases make 15 tests. The table values follow from the bits: 12 & 10 = 8, 12
// | 3 = 15, 10 ^ 15 = 5.
INSTANTIATE_TEST_SUITE_P(
    Modes, PutActionTest,
    ::testing::Combine(::testing::Values(7, 12, 13),
                       ::testing::Values(PutCase{PutAction::kCopy, 9, 6, 6}, PutCase{PutAction::kInvert, 9, 6, 9},
                                         PutCase{PutAction::kAnd, 12, 10, 8}, PutCase{PutAction::kOr, 12, 3, 15},
                                         PutCase{PutAction::kXor, 10, 15, 5})));

// Blocks of every width, made byte by byte from the layout, put with every action on a
// screen of mixed colours: each pixel is what the layout and the action say.
TEST_F(ScreenTest, EveryActionPutsEachPixelOfABlockOfAnyWidth) {
  uint32_t seed = 12345;
  // A linear congruential generator with a fixed seed, so each run sees the same data. It returns
  // bits 16 to 23 because the low bits of such a generator repeat after short periods.
  auto next_byte = [&seed] {
    seed = seed * 1103515245u + 12345u;
    return static_cast<uint8_t>(seed >> 16);
  };
  const PutAction actions[] = {PutAction::kCopy, PutAction::kInvert, PutAction::kAnd, PutAction::kOr, PutAction::kXor};
  for (int mode : {2, 7, 12, 13}) {
    screen.SetMode(mode);
    const ModeInfo& m = screen.info();
    // Works as a bit mask because the colour counts are powers of two, for example 16 - 1 = 15.
    const int mask = m.colours - 1;
    // The widths fall below, on and above multiples of 8, so in the planar modes the last byte of
    // a row is sometimes full and sometimes partly used.
    for (int width : {1, 7, 8, 9, 16, 23, 64, 77}) {
      const int height = 3;
      // The block: width in bits of a plane row, height, then the rows.
      const size_t plane_bytes = m.bits_per_pixel == 8 ? static_cast<size_t>(width) : (static_cast<size_t>(width) + 7) / 8;
      const int planes = m.bits_per_pixel == 8 ? 1 : m.planes;
      // Both header words are stored low byte first. In mode 13 a width of 77 is 616 bits, 0x268,
      // stored as 0x68, 0x02.
      std::vector<uint8_t> block = {static_cast<uint8_t>(width * m.bits_per_pixel & 0xFF),
                                    static_cast<uint8_t>(width * m.bits_per_pixel >> 8), height, 0};
      // The unused bits at the end of a plane row get random values too, so a Put that failed to
      // ignore them would disturb the pixel to the right.
      for (size_t i = 0; i < plane_bytes * planes * height; ++i) block.push_back(next_byte());
      // Reads one pixel straight from the layout, as a reference for Put. In the planar modes it
      // gathers one bit from each plane, and plane n supplies bit n of the colour. For bx = 9 that
      // is byte 1 of the plane row, mask 0x40.
      auto block_pixel = [&](int bx, int by) {
        const size_t row = 4 + static_cast<size_t>(by) * plane_bytes * planes;
        if (m.bits_per_pixel == 8) return static_cast<int>(block[row + static_cast<size_t>(bx)]);
        int c = 0;
        for (int plane = 0; plane < planes; ++plane) {
          if (block[row + plane * plane_bytes + static_cast<size_t>(bx / 8)] & (0x80 >> (bx % 8))) c |= 1 << plane;
        }
        return c;
      };
      for (PutAction action : actions) {
        // Not a multiple of 8, so in the planar modes the block's bytes do not line up with the
        // screen's groups of eight pixels and have to be shifted.
        const int x0 = 3;
        const int y0 = 5;
        std::vector<int> before;
        for (int by = 0; by < height; ++by) {
          // Starts one column left of the block and ends one column right of it; these guard
          // columns show whether Put writes beyond its width.
          for (int bx = -1; bx <= width; ++bx) {
            const int colour = next_byte() & mask;
            screen.PSet(x0 + bx, y0 + by, colour);
            before.push_back(colour);
          }
        }
        screen.Put(x0, y0, block, action);
        // Walks through `before` in the order in which it was filled, so both pairs of loops must
        // keep the same bounds and nesting.
        size_t at = 0;
        for (int by = 0; by < height; ++by) {
          for (int bx = -1; bx <= width; ++bx) {
            const int old = before[at++];
            int expected = old;  // the pixels either side stay
            if (bx >= 0 && bx < width) {
              const int c = block_pixel(bx, by);
              switch (action) {
                case PutAction::kCopy: expected = c & mask; break;
                case PutAction::kInvert: expected = ~c & mask; break;
                case PutAction::kAnd: expected = old & c & mask; break;
                case PutAction::kOr: expected = (old | c) & mask; break;
                case PutAction::kXor: expected = (old ^ c) & mask; break;
              }
            }
            ASSERT_EQ(screen.Point(x0 + bx, y0 + by), expected)
                << "mode " << mode << " width " << width << " action " << static_cast<int>(action) << " at " << bx
                << "," << by;
          }
        }
      }
    }
  }
}

TEST_F(ScreenTest, InvertedCopyInvertsWithinTheModesColours) {
  screen.SetMode(13);
  screen.PSet(0, 0, 6);
  // Corners are inclusive, so equal corners capture a single pixel.
  std::vector<uint8_t> block(screen.ImageBytes(0, 0, 0, 0));
  screen.Get(0, 0, 0, 0, block);
  screen.Put(5, 5, block, PutAction::kInvert);
  EXPECT_EQ(screen.Point(5, 5), 249);
}

TEST_F(ScreenTest, ImageLayoutPerMode) {
  // Mode 13: width in bits (8 a pixel), height, then one byte a pixel.
  screen.SetMode(13);
  screen.PSet(1, 0, 200);
  std::vector<uint8_t> b13(screen.ImageBytes(0, 0, 10, 10));
  // A header of 4 bytes and 11 x 11 pixels, since both corners belong to the image.
  EXPECT_EQ(b13.size(), 4u + 121u);
  screen.Get(0, 0, 10, 10, b13);
  EXPECT_EQ(b13[0] | (b13[1] << 8), 88);
  EXPECT_EQ(b13[2] | (b13[3] << 8), 11);
  // Pixel x = 1 of the first row: 4 header bytes, then one byte for x = 0.
  EXPECT_EQ(b13[5], 200);
  // Mode 12: width in pixels, height, each row's four planes, leftmost pixel in the high bit.
  screen.SetMode(12);
  screen.PSet(0, 0, 5);   // planes 0 and 2
  screen.PSet(9, 0, 8);   // plane 3, second byte
  std::vector<uint8_t> b12(screen.ImageBytes(0, 0, 9, 1));
  // Ten pixels need 2 bytes in each plane; 4 planes and 2 rows make 16 bytes after the header.
  EXPECT_EQ(b12.size(), 4u + 2 * 4 * 2);
  screen.Get(0, 0, 9, 1, b12);
  EXPECT_EQ(b12[0] | (b12[1] << 8), 10);
  EXPECT_EQ(b12[2] | (b12[3] << 8), 2);
  const std::vector<uint8_t> row0(b12.begin() + 4, b12.begin() + 12);
  // Pairs of bytes for planes 0 to 3. Pixel 0 is the high bit in planes 0 and 2; pixel 9 is the
  // second bit from the left in plane 3's second byte.
  EXPECT_EQ(row0, (std::vector<uint8_t>{0x80, 0x00, 0x00, 0x00, 0x80, 0x00, 0x00, 0x40}));
  // Mode 2: one plane.
  screen.SetMode(2);
  screen.PSet(7, 0, 1);
  std::vector<uint8_t> b2(screen.ImageBytes(0, 0, 15, 0));
  EXPECT_EQ(b2.size(), 4u + 2);
  screen.Get(0, 0, 15, 0, b2);
  // Pixel 7 is the lowest bit of the first byte.
  EXPECT_EQ(b2[4], 0x01);
}

TEST_F(ScreenTest, ABlockNotWhollyOnTheScreenCannotBePutOrCaptured) {
  screen.SetMode(13);
  std::vector<uint8_t> block(screen.ImageBytes(0, 0, 10, 10));
  screen.Get(0, 0, 10, 10, block);
  ExpectIllegal([&] { screen.Put(-1, 0, block, PutAction::kXor); });
  // The block is 11 pixels wide and high: from x = 310 it would reach column 320, and from y = 190
  // row 200. At (309, 189) below it just fits.
  ExpectIllegal([&] { screen.Put(310, 0, block, PutAction::kXor); });
  ExpectIllegal([&] { screen.Put(0, 190, block, PutAction::kXor); });
  screen.Put(309, 189, block, PutAction::kXor);
  ExpectIllegal([&] { screen.Get(315, 0, 325, 5, block); });
  std::vector<uint8_t> small(10);
  // Ten bytes cannot hold the 125 that this image needs.
  ExpectIllegal([&] { screen.Get(0, 0, 10, 10, small); });
}

TEST_F(ScreenTest, SelectingTheModeInForceChangesNothing) {
  screen.SetMode(13);
  screen.SetColour(9);
  screen.SetPalette(3, 63);
  screen.PSet(1, 1, 3);
  screen.Locate(5, 6);
  screen.SetMode(13);
  EXPECT_EQ(screen.Point(1, 1), 3);
  EXPECT_EQ(screen.colour(), 9);
  EXPECT_EQ(screen.Dac(3)[0], 63);
  EXPECT_EQ(screen.cursor_row(), 5);
  // Another mode clears, reloads the palette and resets the colour.
  screen.SetMode(12);
  EXPECT_EQ(screen.Point(1, 1), 0);
  EXPECT_EQ(screen.colour(), 15);
  EXPECT_EQ(screen.Dac(3), (std::array<uint8_t, 3>{0, 42, 42}));
  EXPECT_EQ(screen.cursor_row(), 1);
}

TEST_F(ScreenTest, DefaultPaletteHoldsTheStandardColours) {
  const auto& p = DefaultVgaPalette();
  // Each named colour shows as the standard VGA one of that name.
  struct Named {
    int colour;
    std::array<uint8_t, 3> dac;
  };
  namespace colour = platform::colour;
  const Named named[] = {
      {colour::kBlack, {0, 0, 0}},         {colour::kBlue, {0, 0, 42}},
      {colour::kGreen, {0, 42, 0}},        {colour::kCyan, {0, 42, 42}},
      {colour::kRed, {42, 0, 0}},          {colour::kMagenta, {42, 0, 42}},
      {colour::kBrown, {42, 21, 0}},       {colour::kLightGrey, {42, 42, 42}},
      {colour::kDarkGrey, {21, 21, 21}},   {colour::kLightBlue, {21, 21, 63}},
      {colour::kLightGreen, {21, 63, 21}}, {colour::kLightCyan, {21, 63, 63}},
      {colour::kLightRed, {63, 21, 21}},   {colour::kLightMagenta, {63, 21, 63}},
      {colour::kYellow, {63, 63, 21}},     {colour::kWhite, {63, 63, 63}},
  };
  for (const Named& n : named) EXPECT_EQ(p[static_cast<size_t>(n.colour)], n.dac) << n.colour;
  // These look entries up by plain number, so they hold the palette's order in place independently
  // of the colour constants used above.
  EXPECT_EQ(p[4], (std::array<uint8_t, 3>{42, 0, 0}));
  EXPECT_EQ(p[6], (std::array<uint8_t, 3>{42, 21, 0}));
  EXPECT_EQ(p[14], (std::array<uint8_t, 3>{63, 63, 21}));
  EXPECT_EQ(p[38], (std::array<uint8_t, 3>{63, 0, 31}));
  EXPECT_EQ(p[39], (std::array<uint8_t, 3>{63, 0, 16}));
  EXPECT_EQ(p[31], (std::array<uint8_t, 3>{63, 63, 63}));
  EXPECT_EQ(p[255], (std::array<uint8_t, 3>{0, 0, 0}));
}

TEST_F(ScreenTest, Mode7PagesKeepTheirPicturesAndCursors) {
  // The first page number is the one that drawing, Point and the cursor work on, so the box and
  // the cursor position below belong to page 2.
  screen.SetMode(7, 2, 0);
  screen.FillBox(0, 0, 319, 99, 3);
  screen.Locate(10, 5);
  screen.SetPages(0, 0);
  EXPECT_EQ(screen.Point(0, 0), 0);
  EXPECT_EQ(screen.cursor_row(), 1);
  screen.CopyPage(2, 3);
  screen.SetPages(3, 0);
  EXPECT_EQ(screen.Point(5, 50), 3);
  EXPECT_EQ(screen.cursor_row(), 1);  // a page copy does not move the cursor
  screen.SetMode(7, 2, 1);             // same mode, other pages: nothing cleared
  EXPECT_EQ(screen.Point(5, 50), 3);
  // Page 2 is active again and still has the row set by Locate before the page changes.
  EXPECT_EQ(screen.cursor_row(), 10);
  ExpectIllegal([&] { screen.SetPages(8, 0); });
}

TEST_F(ScreenTest, TextWrapsAtTheRowEndAndScrollsAtTheBottom) {
  screen.SetMode(13);  // 40 x 25
  for (int i = 0; i < 40; ++i) screen.WriteChar('A');
  // The fortieth character fills the row but leaves the cursor on it; the wrap waits until
  // something follows.
  EXPECT_TRUE(screen.wrap_pending());
  EXPECT_EQ(screen.cursor_row(), 1);
  screen.LineEnd();  // a line end after a full row adds no empty row
  EXPECT_EQ(screen.cursor_row(), 2);
  screen.WriteChar('B');
  // With the B these fill row 2, so the next character has to wrap.
  for (int i = 0; i < 39; ++i) screen.WriteChar('C');
  screen.WriteChar('D');  // wraps onto row 3
  EXPECT_EQ(screen.CellChar(3, 1), 'D');
  screen.Locate(25, 1);
  screen.WriteChar('Z');
  // The cursor is on the last row, so everything moves up by one: Z from row 25 to 24, B from row
  // 2 to 1.
  screen.LineEnd();
  EXPECT_EQ(screen.cursor_row(), 25);
  EXPECT_EQ(screen.CellChar(24, 1), 'Z');
  EXPECT_EQ(screen.CellChar(1, 1), 'B');  // row 1 scrolled away
  // The picture scrolls with the text: row 2's glyphs are now on row 1.
  EXPECT_NE(CountColour(15), 0);
}

TEST_F(ScreenTest, CharactersPaintTheirWholeCell) {
  screen.SetMode(12);
  // 480 lines over 60 rows make cells 8 pixels high, so the first cell is exactly the box filled
  // below.
  screen.SetTextRows(60);
  screen.FillBox(0, 0, 7, 7, 4);
  screen.Locate(1, 1);
  screen.WriteChar(' ');
  EXPECT_EQ(screen.Point(0, 0), 0);
  EXPECT_EQ(screen.Point(7, 7), 0);
  screen.Locate(1, 1);
  screen.WriteChar(219);  // the full block
  EXPECT_EQ(screen.Point(0, 0), 15);
  EXPECT_EQ(screen.Point(7, 7), 15);
  EXPECT_EQ(screen.text_rows(), 60);
  ExpectIllegal([&] { screen.Locate(61, 1); });
  ExpectIllegal([&] { screen.Locate(1, 0); });
}

TEST_F(ScreenTest, TextModeRendersCellsInTheirColours) {
  // No mode is set first: a new screen starts in text mode.
  screen.SetColours(14, 1);
  screen.WriteChar(219);
  const Frame f = screen.Render();
  ASSERT_EQ(f.width, 640);
  ASSERT_EQ(f.height, 400);
  EXPECT_EQ(f.pixels[0], 14);
  // The pixels are colour indices and rgb translates them. Six-bit levels widen to eight bits, 63
  // to 0xFF and 21 to 0x55, so yellow's {63, 63, 21} becomes 0xFFFF55.
  EXPECT_EQ(f.rgb[14], 0xFFFF55u);
}

TEST_F(ScreenTest, Mode13FrameBufferIsMappedAtA000) {
  screen.SetMode(13);
  // Row 2, column 7, at 320 bytes a row. The test goes both ways: a memory write shows on the
  // screen, and a drawn pixel can be read from memory.
  memory.Write8(0xA0000 + 320 * 2 + 7, 77);
  EXPECT_EQ(screen.Point(7, 2), 77);
  screen.PSet(0, 0, 12);
  EXPECT_EQ(memory.Read8(0xA0000), 12);
}

TEST_F(ScreenTest, DrawingChargesTheClock) {
  screen.SetMode(13);
  const uint64_t before = clock.now_us();
  screen.FillBox(0, 0, 319, 199, 1);
  const uint64_t spent = clock.now_us() - before;
  // The fill covers 64000 pixels, so the bounds allow roughly 0.1 microseconds of emulated time
  // for each.
  EXPECT_GE(spent, 6000u);
  EXPECT_LE(spent, 7000u);
}

}  // namespace
}  // namespace platform
