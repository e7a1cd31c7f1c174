// The stroke font, centred lines, boxes and the message box.
#include <gtest/gtest.h>

#include "moxu2/tables.h"
#include "tests/moxu2/moxu2_test_support.h"

namespace moxu2 {
namespace {

using testing::CellMask;
using testing::GameBench;

TEST(PrintCentered, ColumnsForLengthsZeroToForty) {
  // The values are (39 - n) / 2 with halves rounded to the even number: n = 2 gives 18.5 and so
  // 18, n = 4 gives 17.5 and also 18. Plain integer division would fail at n = 0 and n = 4.
  const int expected[41] = {20, 19, 18, 18, 18, 17, 16, 16, 16, 15, 14, 14, 14, 13, 12, 12, 12, 11, 10, 10, 10,
                            9,  8,  8,  8,  7,  6,  6,  6,  5,  4,  4,  4,  3,  2,  2,  2,  1,  0,  0,  0};
  for (int n = 0; n <= 40; ++n) EXPECT_EQ(PrintCenteredColumn(n), expected[n]) << n;
}

TEST(MessageBox, ColumnsForLengthsZeroToForty) {
  // Here the values follow (41 - n) / 2 with the same rounding to even, so n = 2 gives 19.5 and so
  // 20, one or two columns to the right of a centred line of that length.
  const int expected[41] = {20, 20, 20, 19, 18, 18, 18, 17, 16, 16, 16, 15, 14, 14, 14, 13, 12, 12, 12, 11, 10,
                            10, 10, 9,  8,  8,  8,  7,  6,  6,  6,  5,  4,  4,  4,  3,  2,  2,  2,  1,  0};
  for (int n = 0; n <= 40; ++n) EXPECT_EQ(MessageBoxColumn(n), expected[n]) << n;
}

TEST(StrokeFont, HasFiftyEightCodesAndBlanksHaveNone) {
  EXPECT_EQ(kStrokeFont.size(), 58u);
  // Code 97 is the small a. It has no strokes of its own, so RenderText has to turn it into the
  // capital to draw it.
  for (int c : {32, 46, 58, 47, 97, 200}) EXPECT_EQ(FindGlyph(static_cast<uint8_t>(c)), nullptr) << c;
  for (uint8_t c = 'A'; c <= 'Z'; ++c) EXPECT_NE(FindGlyph(c), nullptr);
  for (uint8_t c = '0'; c <= '9'; ++c) EXPECT_NE(FindGlyph(c), nullptr);
}

TEST(RenderText, CrossbarOfTheAOnlyFromTwoToFour) {
  GameBench bench;
  bench.screen().SetColour(kWhite);
  // Rows and columns count from 1 and a cell is 8 pixels wide and high, so this cell starts at
  // pixel (0, 0) and the points below are offsets within the letter.
  bench.screen().Locate(1, 1);
  bench.game().RenderText("A");
  EXPECT_EQ(bench.screen().Point(1, 3), kBlack);
  EXPECT_EQ(bench.screen().Point(2, 3), kWhite);
  EXPECT_EQ(bench.screen().Point(3, 3), kWhite);
  EXPECT_EQ(bench.screen().Point(4, 3), kWhite);
  EXPECT_EQ(bench.screen().Point(0, 6), kWhite);
  EXPECT_EQ(bench.screen().Point(3, 0), kWhite);
}

TEST(RenderText, ZeroHasADiagonalAndTheLetterONone) {
  GameBench bench;
  bench.screen().SetColour(kWhite);
  bench.screen().Locate(1, 1);
  bench.game().RenderText("0O");
  // The centre pixel tells the two apart: the diagonal of the zero crosses it, while the O in the
  // next cell, 8 pixels on, leaves it black.
  EXPECT_EQ(bench.screen().Point(3, 3), kWhite);
  EXPECT_EQ(bench.screen().Point(8 + 3, 3), kBlack);
  EXPECT_EQ(bench.screen().Point(8 + 0, 0), kWhite);
  EXPECT_EQ(bench.screen().Point(8 + 6, 6), kWhite);
}

TEST(RenderText, LowerCaseDrawsAsCapitalsAndTicksAreAlike) {
  GameBench bench;
  bench.screen().SetColour(kYellow);
  bench.screen().Locate(2, 1);
  bench.game().RenderText("Game'");
  bench.screen().Locate(3, 1);
  bench.game().RenderText("GAME`");
  const platform::Frame f = bench.screen().Render();
  for (int c = 1; c <= 5; ++c) EXPECT_EQ(CellMask(f, 2, c), CellMask(f, 3, c)) << c;
  // Without this check two ticks that both drew nothing would pass as alike.
  EXPECT_NE(CellMask(f, 2, 5), 0u);
}

TEST(RenderText, BlanksClearTheirSquareAndTheCursorStays) {
  GameBench bench;
  // The white ground makes cleared pixels visible. The ten characters cover x from 8 to 87, so all
  // of them lie on it.
  bench.screen().FillBox(0, 0, 100, 20, kWhite);
  bench.screen().SetColour(kLightRed);
  bench.screen().Locate(1, 2);
  bench.game().RenderText("Mr. Nobody");
  EXPECT_EQ(bench.screen().cursor_row(), 1);
  EXPECT_EQ(bench.screen().cursor_column(), 2);
  const platform::Frame f = bench.screen().Render();
  EXPECT_EQ(CellMask(f, 1, 4), 0u);  // the full stop
  EXPECT_EQ(CellMask(f, 1, 5), 0u);  // the blank
  // The eighth column and row of each cell keep what was there.
  EXPECT_EQ(bench.screen().Point(8 + 7, 3), kWhite);
  EXPECT_EQ(bench.screen().Point(8 + 3, 7), kWhite);
  testing::StrokeReader reader;
  // The reader gives capitals for the small letters and a blank for the full stop, hence the two
  // blanks after MR.
  EXPECT_EQ(reader.Read(f, 1, 2, 10), "MR  NOBODY");
}

TEST(RenderText, EmptyTextDrawsNothingButCentringMovesTheCursor) {
  GameBench bench;
  bench.screen().FillBox(0, 0, 639, 479, kWhite);
  bench.game().PrintCentered(9, "");
  EXPECT_EQ(bench.screen().cursor_row(), 9);
  EXPECT_EQ(bench.screen().cursor_column(), 20);
  // Row 9, column 20 starts at pixel (19 * 8, 8 * 8) = (152, 64). It is still white, so an empty
  // text does not even clear the cell under the cursor.
  EXPECT_EQ(bench.screen().Point(152, 64), kWhite);
}

TEST(RenderText, ExclamationAndQuestionMarksHaveTheirPoints) {
  GameBench bench;
  bench.screen().SetColour(kWhite);
  bench.screen().Locate(1, 1);
  bench.game().RenderText("!?");
  EXPECT_EQ(bench.screen().Point(3, 6), kWhite);
  EXPECT_EQ(bench.screen().Point(3, 4), kBlack);
  EXPECT_EQ(bench.screen().Point(8 + 3, 6), kWhite);
  EXPECT_EQ(bench.screen().Point(8 + 3, 4), kBlack);
}

TEST(DrawBox, WholeWidthBoxCoversItsPixels) {
  GameBench bench;
  bench.screen().FillBox(0, 0, 639, 479, kWhite);
  bench.screen().SetColour(kYellow);
  // The edges run through pixel 3 of the outer cells: left 0 * 8 + 3 = 3, right 39 * 8 + 3 = 315,
  // top 11 * 8 + 3 = 91, bottom 13 * 8 + 3 = 107. The inside is cleared to black, and the pixels
  // just beyond the edges stay white.
  bench.game().DrawBox(12, 1, 14, 40);
  EXPECT_EQ(bench.screen().Point(3, 91), kYellow);
  EXPECT_EQ(bench.screen().Point(315, 107), kYellow);
  EXPECT_EQ(bench.screen().Point(100, 91), kYellow);
  EXPECT_EQ(bench.screen().Point(100, 100), kBlack);
  EXPECT_EQ(bench.screen().Point(2, 91), kWhite);
  EXPECT_EQ(bench.screen().Point(316, 107), kWhite);
  EXPECT_EQ(bench.screen().Point(100, 108), kWhite);
}

TEST(MessageBox, TenCharactersStandInColumnSixteenAndTheKeyIsKept) {
  GameBench bench;
  // The key is typed beforehand, so it is already waiting when the message box asks for one.
  bench.Type("q");
  bench.game().MessageBox("ABCDEFGHIJ");
  const platform::Frame f = bench.screen().Render();
  testing::StrokeReader reader;
  // Ten characters give (41 - 10) / 2 = 15.5, rounded to the even 16.
  EXPECT_EQ(reader.Read(f, 13, 16, 10), "ABCDEFGHIJ");
  // The box from column 15 to 27: pixels (115, 91) to (211, 107) in yellow.
  EXPECT_EQ(bench.screen().Point(115, 91), kYellow);
  EXPECT_EQ(bench.screen().Point(211, 107), kYellow);
  EXPECT_EQ(bench.screen().Point(15 * 8 + 3, 12 * 8), kLightRed);  // the top of the A
  EXPECT_EQ(bench.screen().colour(), kLightRed);
  EXPECT_EQ(bench.game().last_key(), "q");
}

}  // namespace
}  // namespace moxu2
