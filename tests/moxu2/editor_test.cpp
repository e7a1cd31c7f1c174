// The level editor's wall shaping and its redraw.
#include <gtest/gtest.h>

#include "tests/moxu2/moxu2_test_support.h"

namespace moxu2 {
namespace {

using testing::GameBench;

TEST(WallShaping, AllSixteenNeighbourPatterns) {
  const std::pair<std::string_view, int16_t> cases[] = {
      {"  OO", 13}, {"   O", 14}, {"  O ", 15}, {"OO  ", 16}, {" O  ", 17}, {"O   ", 18}, {" O O", 19}, {"O  O", 20},
      {"O O ", 21}, {" OO ", 22}, {"OOOO", 23}, {"    ", 24}, {" OOO", 25}, {"O OO", 26}, {"OO O", 27}, {"OOO ", 28},
  };
  for (const auto& [pattern, piece] : cases) EXPECT_EQ(WallShaping(pattern), piece) << "[" << pattern << "]";
}

TEST(IsWallChar, OnlyWallCodesAreWalls) {
  for (int16_t code = -2; code <= 31; ++code) {
    EXPECT_EQ(IsWallChar(code), code >= 13 && code <= 28 ? "O" : " ") << code;
  }
}

TEST(RedrawEditGrid, ShapesWallsByTheirNeighbours) {
  GameBench bench;
  EditGrid& g = bench.game().edit_grid();
  // A lone piece, a pair, a 3 x 3 block, and the whole top row.
  g[10][10] = 13;
  g[20][10] = 13;
  g[21][10] = 16;
  for (size_t x = 30; x <= 32; ++x) {
    for (size_t y = 20; y <= 22; ++y) g[x][y] = 24;
  }
  for (size_t x = 1; x <= 64; ++x) g[x][1] = 16;
  bench.game().RedrawEditGrid();
  EXPECT_EQ(g[10][10], 24);
  EXPECT_EQ(g[20][10], 14);
  EXPECT_EQ(g[21][10], 15);
  const int16_t block[3][3] = {{19, 25, 22}, {27, 23, 28}, {20, 26, 21}};
  for (size_t y = 0; y < 3; ++y) {
    for (size_t x = 0; x < 3; ++x) EXPECT_EQ(g[30 + x][20 + y], block[y][x]) << x << "," << y;
  }
  EXPECT_EQ(g[1][1], 14);
  for (size_t x = 2; x <= 63; ++x) EXPECT_EQ(g[x][1], 13);
  EXPECT_EQ(g[64][1], 15);
  // Drawn as shaped: the lone piece's sprite at cell (10, 10).
  EXPECT_EQ(bench.screen().Point(91, 91), kLightGreen);
  EXPECT_EQ(bench.screen().Point(90, 90), kBlack);
}

}  // namespace
}  // namespace moxu2
