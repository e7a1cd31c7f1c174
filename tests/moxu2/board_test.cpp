// Loading the built-in levels and the editor's level into the board, and drawing it.
#include <gtest/gtest.h>

#include "tests/moxu2/moxu2_test_support.h"

namespace moxu2 {
namespace {

using testing::GameBench;

// Visits x from 1 to width and y from 1 to height, both ends included, because board cells are
// numbered from 1. The ring at index 0 and just past the far edges is left out, so its floor never
// enters a count.
int CountCells(const Board& board, int16_t code) {
  int n = 0;
  for (int y = 1; y <= board.height; ++y) {
    for (int x = 1; x <= board.width; ++x) n += board.At(x, y) == code ? 1 : 0;
  }
  return n;
}

// One expected row per level. Dots and bonus dots stand apart because dots_left() counts only the
// former: the main level gives 1166, not 1166 + 68.
struct LevelCounts {
  int16_t level;
  int16_t width;
  int16_t height;
  int16_t ghosts;
  int16_t dots;
  int bonus_dots;
  int teleports;
};

TEST(LoadLevel, BuiltInLevelsGiveTheirCounts) {
  const LevelCounts cases[] = {
      {kMainLevel, 63, 39, 13, 1166, 68, 16},
      {kBonusLevel, 32, 20, 2, 506, 30, 0},
      {kMenuBackdrop, 32, 20, 0, 111, 12, 0},
  };
  for (const LevelCounts& c : cases) {
    // A fresh bench for each level, so no count can be left over from the level loaded before.
    GameBench bench;
    Moxu2& game = bench.game();
    game.set_current_level(c.level);
    game.LoadLevel();
    EXPECT_EQ(game.board().width, c.width) << c.level;
    EXPECT_EQ(game.board().height, c.height) << c.level;
    EXPECT_EQ(game.ghost_count(), c.ghosts) << c.level;
    EXPECT_EQ(game.dots_left(), c.dots) << c.level;
    // Checks the stored counter against the cells themselves, so a loader that miscounts and one
    // that misplaces dots both show up.
    EXPECT_EQ(CountCells(game.board(), kDot), c.dots) << c.level;
    EXPECT_EQ(CountCells(game.board(), kBonusDot), c.bonus_dots) << c.level;
    EXPECT_EQ(CountCells(game.board(), kTeleport), c.teleports) << c.level;
    // Starts and ghosts are taken off the board.
    for (int16_t code = 1; code <= 10; ++code) EXPECT_EQ(CountCells(game.board(), code), 0) << c.level;
  }
}

TEST(LoadLevel, MainLevelStartsAndGhosts) {
  GameBench bench;
  Moxu2& game = bench.game();
  game.set_current_level(kMainLevel);
  game.LoadLevel();
  EXPECT_EQ(game.player(1).x, 2);
  EXPECT_EQ(game.player(1).y, 2);
  EXPECT_EQ(game.player(1).direction, kRight);
  EXPECT_EQ(game.player(1).sprite, 1);
  EXPECT_EQ(game.player(2).x, 49);
  EXPECT_EQ(game.player(2).y, 27);
  EXPECT_EQ(game.player(2).direction, kUp);
  EXPECT_EQ(game.player(2).sprite, 8);
  int type1 = 0;
  for (int g = 1; g <= game.ghost_count(); ++g) {
    type1 += game.ghost(g).type == 1 ? 1 : 0;
    // A ghost's start cell must turn into floor, not into a dot, or the dot counts would be off.
    EXPECT_EQ(game.board().At(game.ghost(g).x, game.ghost(g).y), kFloor);
  }
  EXPECT_EQ(type1, 6);
  // The first ghost in row order: "H" at (31, 2), then "G" at (34, 2).
  EXPECT_EQ(game.ghost(1).x, 31);
  EXPECT_EQ(game.ghost(1).type, 2);
  EXPECT_EQ(game.ghost(2).x, 34);
  EXPECT_EQ(game.ghost(2).type, 1);
  // Its outermost cells are all wall, and the ring around it is floor.
  for (int x = 1; x <= 63; ++x) {
    EXPECT_TRUE(IsWall(game.board().At(x, 1)));
    EXPECT_TRUE(IsWall(game.board().At(x, 39)));
    EXPECT_EQ(game.board().At(x, 0), kFloor);
    EXPECT_EQ(game.board().At(x, 40), kFloor);
  }
  for (int y = 1; y <= 39; ++y) {
    EXPECT_TRUE(IsWall(game.board().At(1, y)));
    EXPECT_TRUE(IsWall(game.board().At(63, y)));
  }
}

TEST(LoadLevel, BonusLevelStartsPlayerTwoFacingLeft) {
  GameBench bench;
  Moxu2& game = bench.game();
  game.set_current_level(kBonusLevel);
  game.LoadLevel();
  EXPECT_EQ(game.player(2).x, 31);
  EXPECT_EQ(game.player(2).y, 19);
  EXPECT_EQ(game.player(2).direction, kLeft);
  EXPECT_EQ(game.player(2).sprite, 6);
}

// The main level is loaded first to give player 2 a known place, (49, 27) facing up. The backdrop
// must not overwrite it.
TEST(LoadLevel, MenuBackdropLeavesThePlayersWhereTheyWere) {
  GameBench bench;
  Moxu2& game = bench.game();
  game.set_current_level(kMainLevel);
  game.LoadLevel();
  game.set_current_level(kMenuBackdrop);
  game.LoadLevel();
  EXPECT_EQ(game.player(2).x, 49);
  EXPECT_EQ(game.player(2).direction, kUp);
  // The frame of the menu texts is empty floor.
  for (int y = 7; y <= 14; ++y) {
    for (int x = 10; x <= 22; ++x) EXPECT_EQ(game.board().At(x, y), kFloor);
  }
}

TEST(LoadLevel, TitleBackdropIsAWalledWordWithDots) {
  GameBench bench;
  Moxu2& game = bench.game();
  game.set_current_level(kTitleBackdrop);
  game.LoadLevel();
  EXPECT_EQ(game.board().width, 32);
  EXPECT_EQ(game.board().height, 20);
  EXPECT_EQ(game.ghost_count(), 0);
  EXPECT_GT(game.dots_left(), 0);
  EXPECT_GT(CountCells(game.board(), kBonusDot), 0);
  // The frame: rows 1 and 11, columns 1 and 32 down to row 11.
  for (int x = 1; x <= 32; ++x) {
    EXPECT_TRUE(IsWall(game.board().At(x, 1)));
    EXPECT_TRUE(IsWall(game.board().At(x, 11)));
  }
  for (int y = 1; y <= 11; ++y) {
    EXPECT_TRUE(IsWall(game.board().At(1, y)));
    EXPECT_TRUE(IsWall(game.board().At(32, y)));
  }
  // Every wall piece joins exactly the walls beside it.
  for (int y = 1; y <= 20; ++y) {
    for (int x = 1; x <= 32; ++x) {
      const int16_t code = game.board().At(x, y);
      if (!IsWall(code)) continue;
      // The neighbours go in the order up, down, left, right. At the board's edge this reads the
      // ring outside, for example row 0 for y = 1, so the ring has to be readable and hold no
      // wall.
      const std::string pattern = IsWallChar(game.board().At(x, y - 1)) + IsWallChar(game.board().At(x, y + 1)) +
                                  IsWallChar(game.board().At(x - 1, y)) + IsWallChar(game.board().At(x + 1, y));
      EXPECT_EQ(code, WallShaping(pattern)) << x << "," << y;
    }
  }
}

TEST(LoadLevel, EditorLevelKeepsTwentyGhostsAndTheLastStart) {
  GameBench bench;
  Moxu2& game = bench.game();
  EditGrid& grid = game.edit_grid();
  // The grid is indexed [x][y]. The 25 ghosts fill x = 10 to 34 of row 5, with the two types
  // taking turns.
  for (int i = 0; i < 25; ++i) grid[static_cast<size_t>(10 + i)][5] = i % 2 == 0 ? kGhost1Start : kGhost2Start;
  grid[5][3] = 3;
  // Both 3 and 2 are starts of player 1. Rows are read from the top, so the one in row 7 comes
  // after the one in row 3 and wins; reading column by column would leave (5, 3) as the last.
  grid[2][7] = 2;
  grid[9][9] = kBonusDot;
  game.set_current_level(kYourLevel);
  game.LoadLevel();
  EXPECT_EQ(game.board().width, 64);
  EXPECT_EQ(game.board().height, 48);
  EXPECT_EQ(game.ghost_count(), 20);
  // The first twenty are kept: 10 + 19 = 29.
  EXPECT_EQ(game.ghost(20).x, 29);
  // The five ghosts beyond the limit leave floor behind as well.
  for (int x = 10; x < 35; ++x) EXPECT_EQ(game.board().At(x, 5), kFloor);
  EXPECT_EQ(game.player(1).x, 2);
  EXPECT_EQ(game.player(1).y, 7);
  EXPECT_EQ(game.player(1).direction, kLeft);
  EXPECT_EQ(game.board().At(5, 3), kFloor);
  EXPECT_EQ(game.board().At(2, 7), kFloor);
  // Bonus dots do not count.
  EXPECT_EQ(game.dots_left(), 0);
}

TEST(DrawBoard, SmallLevelLeavesTheRestOfTheScreen) {
  GameBench bench;
  Moxu2& game = bench.game();
  // White paint makes every pixel that the drawing leaves alone visible.
  bench.screen().FillBox(0, 0, 639, 479, kWhite);
  game.set_current_level(kBonusLevel);
  game.LoadLevel();
  game.DrawBoard();
  // Cells are 10 pixels square, so 32 x 20 cells cover x 0 to 319 and y 0 to 199. This point and
  // the next lie just past the right and bottom edges.
  EXPECT_EQ(bench.screen().Point(320, 100), kWhite);
  EXPECT_EQ(bench.screen().Point(100, 200), kWhite);
  EXPECT_EQ(bench.screen().Point(0, 0), kBlack);
  // The start cells are drawn as floor: nobody is on the board yet.
  EXPECT_EQ(bench.screen().Point(15, 15), kBlack);
}

}  // namespace
}  // namespace moxu2
