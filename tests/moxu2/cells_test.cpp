// The cell images, DrawCell and the calibrated delay.
#include <gtest/gtest.h>

#include "moxu2/tables.h"
#include "tests/moxu2/moxu2_test_support.h"

namespace moxu2 {
namespace {

using testing::GameBench;

// The colour of a pixel of a sprite, as the sprite table has it.
int TableColour(int sprite, int x, int y) {
  return SpriteColour(kSpriteRows[static_cast<size_t>(sprite - 1)][static_cast<size_t>(y)][static_cast<size_t>(x)]);
}

TEST(Cells, EverySpritePixelIsDrawnAsTheTableGivesIt) {
  GameBench bench;
  for (int sprite = 1; sprite <= 29; ++sprite) {
    bench.game().DrawCell(3, 2, sprite);
    for (int y = 0; y < 10; ++y) {
      for (int x = 0; x < 10; ++x) {
        ASSERT_EQ(bench.screen().Point(20 + x, 10 + y), TableColour(sprite, x, y))
            << "sprite " << sprite << " at " << x << "," << y;
      }
    }
  }
}

// Rows typed from the drawings, the irregular ones among them.
TEST(Cells, SpriteRowsMatchTheDrawings) {
  struct Row {
    int sprite;
    int row;
    std::string_view pixels;
  };
  const Row rows[] = {
      {1, 4, ".EEE.EEE.."}, {3, 5, ".EEEEEEEEE"}, {4, 4, "EEEEEE.EE."}, {8, 3, ".CCC.CCC.."},
      {9, 10, ".B.B..B.B."}, {10, 7, ".DDD..DDD."}, {11, 5, "...FFFF..."}, {12, 5, "..DEBBED.."},
      {13, 2, "AAAAAAAAAA"}, {16, 1, ".ABCDDCBA."}, {19, 9, ".ABCDDCBAA"}, {21, 8, "BABBBBBBA."},
      {24, 5, ".ABCDDCBA."}, {25, 7, "CCCCDDCCCC"}, {28, 9, "AABCDDCBA."}, {29, 3, "CAA999AAAC"},
      {29, 1, ".CCCCCCCC."}, {22, 7, "CCCCDDCBA."},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(kSpriteRows[static_cast<size_t>(r.sprite - 1)][static_cast<size_t>(r.row - 1)], r.pixels)
        << "sprite " << r.sprite << " row " << r.row;
  }
}

TEST(Cells, StartUpLeavesTheLastSpriteOnePixelInFromTheCorner) {
  GameBench bench;
  for (int y = 0; y < 10; ++y) {
    for (int x = 0; x < 10; ++x) EXPECT_EQ(bench.screen().Point(1 + x, 1 + y), TableColour(29, x, y));
  }
  EXPECT_EQ(bench.screen().Point(0, 0), kBlack);
}

TEST(Cells, CodesOutsideTheTableDrawABlackSquare) {
  GameBench bench;
  for (int code : {0, 30, -2, 100, 32767, -32768}) {
    bench.screen().FillBox(0, 0, 30, 30, kWhite);
    bench.game().DrawCell(2, 2, code);
    for (int y = 10; y < 20; ++y) {
      for (int x = 10; x < 20; ++x) ASSERT_EQ(bench.screen().Point(x, y), kBlack) << code;
    }
    EXPECT_EQ(bench.screen().Point(9, 9), kWhite);
    EXPECT_EQ(bench.screen().Point(20, 20), kWhite);
  }
}

TEST(Cells, UsedTeleportLooksLikeALiveOne) {
  GameBench bench;
  bench.game().DrawCell(1, 1, kTeleport);
  bench.game().DrawCell(2, 1, kUsedTeleport);
  for (int y = 0; y < 10; ++y) {
    for (int x = 0; x < 10; ++x) EXPECT_EQ(bench.screen().Point(x, y), bench.screen().Point(10 + x, y));
  }
}

TEST(Cells, BottomRightCellCoversTheScreenCorner) {
  GameBench bench;
  bench.game().DrawCell(64, 48, 13);
  EXPECT_EQ(bench.screen().Point(630, 471), kLightGreen);
  EXPECT_EQ(bench.screen().Point(639, 478), kLightGreen);
  EXPECT_EQ(bench.screen().Point(639, 479), kBlack);
  EXPECT_EQ(bench.screen().Point(629, 471), kBlack);
}

TEST(Delay, FirstCallCalibratesAndDoesNotWait) {
  GameBench bench;
  platform::Clock& clock = bench.machine().clock();
  EXPECT_EQ(bench.game().loops_per_tick(), 0);
  const uint64_t start = clock.now_us();
  bench.game().Delay(100);
  const uint64_t took = clock.now_us() - start;
  // The wait for the tick to change, then one whole tick of counting.
  EXPECT_GE(took, 54000u);
  EXPECT_LE(took, 2 * 55000u);
  // Each pass reads the clock byte, which costs a microsecond: one tick of 54.9 ms.
  EXPECT_NEAR(static_cast<double>(bench.game().loops_per_tick()), 54925.0, 60.0);
}

TEST(Delay, HundredMillisecondsRunAboutTwoPercentLong) {
  GameBench bench;
  platform::Clock& clock = bench.machine().clock();
  bench.game().Delay(0);
  const int64_t loops = bench.game().loops_per_tick();
  uint64_t start = clock.now_us();
  bench.game().Delay(0);
  EXPECT_EQ(clock.now_us(), start);
  start = clock.now_us();
  bench.game().Delay(100);
  const uint64_t took = clock.now_us() - start;
  EXPECT_NEAR(static_cast<double>(took), 101700.0, 300.0);
  // Calibrated once only.
  EXPECT_EQ(bench.game().loops_per_tick(), loops);
}

}  // namespace
}  // namespace moxu2
