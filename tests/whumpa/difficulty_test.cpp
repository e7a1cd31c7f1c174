// The difficulty table's rows chosen after completed waves and after misses, the bucket
// given back at each thousand points, and the score and threshold as 16-bit numbers.

#include <gtest/gtest.h>

#include <string>

#include "game_run.h"
#include "support/headless.h"
#include "support/screen_reading.h"

namespace {

namespace colour = platform::colour;

using test_support::kTimeLimitReached;
using test_support::PixelAt;
using test_support::TextRow;
using whumpa_test::AwayFromBomb;
using whumpa_test::FrameS;
using whumpa_test::PlayGame;
using whumpa_test::Script;
using whumpa_test::UnderBomb;

const whumpa::DifficultyRow& Row(int number) {
  for (const whumpa::DifficultyRow& row : whumpa::kDifficultyTable) {
    if (row.row == number) return row;
  }
  throw std::out_of_range("no such row");
}

void ExpectRow(const whumpa::GameState& s, int number) {
  const whumpa::DifficultyRow& row = Row(number);
  EXPECT_EQ(s.drop_interval, row.drop_interval) << number;
  EXPECT_EQ(s.drop_limit, row.drop_limit) << number;
  EXPECT_EQ(s.fall_step, row.fall_step) << number;
  EXPECT_EQ(s.bomber_move_range, row.bomber_move_range) << number;
  EXPECT_EQ(s.points_per_bomb, row.points_per_bomb) << number;
  EXPECT_EQ(s.level, row.next_level) << number;
}

TEST(Difficulty, TheTableDropsOneBombFewerThanItsLimitAndClimbsToRowNine) {
  int number = 9;
  for (const whumpa::DifficultyRow& row : whumpa::kDifficultyTable) {
    EXPECT_EQ(row.row, number--);
    EXPECT_EQ(row.bombs, row.drop_limit - 1);
    EXPECT_EQ(row.next_level, std::min(row.row + 1, 9));
  }
  // The start values are row 0's with Level 1.
  const whumpa::GameState start;
  EXPECT_EQ(start.drop_interval, Row(0).drop_interval);
  EXPECT_EQ(start.drop_limit, Row(0).drop_limit);
  EXPECT_EQ(start.fall_step, Row(0).fall_step);
  EXPECT_EQ(start.bomber_move_range, Row(0).bomber_move_range);
  EXPECT_EQ(start.points_per_bomb, Row(0).points_per_bomb);
  EXPECT_EQ(start.level, 1);
}

TEST(Difficulty, ACompletedWaveIsFollowedByTheRowOfItsLevel) {
  // A wave whose limit drops no bomb completes at its second drop event, frame 70.
  for (int16_t level = 0; level <= 9; ++level) {
    Script script;
    script.At(FrameS(80), "click left");
    const whumpa_test::Game game = PlayGame(script.text(), [level](whumpa::GameState& s) {
      s.level = level;
      s.drop_limit = 1;
    }, FrameS(85));
    ASSERT_EQ(game.result.exit_code, kTimeLimitReached) << game.result.message;
    EXPECT_EQ(TextRow(game.result.screen_text, 21), "");
    ExpectRow(game.state, level);
  }
}

TEST(Difficulty, AMissReplaysTheRowOfTheWaveLost) {
  // The row played is Level - 1; after a miss Level drops by one (not below 0), so the
  // next wave plays that row again; from row 9 it goes on with row 8.
  struct Case {
    int16_t level;
    int row;
  };
  const Case cases[] = {{1, 0}, {0, 0}, {5, 4}, {9, 8}};
  const int16_t bomb_x = whumpa_test::FirstWaveBombs()[0];
  for (const Case& c : cases) {
    Script script;
    script.MouseAt(FrameS(10), AwayFromBomb(bomb_x)).At(FrameS(100), "click left");
    const whumpa_test::Game game = PlayGame(script.text(), [&c](whumpa::GameState& s) { s.level = c.level; }, FrameS(105));
    ASSERT_EQ(game.result.exit_code, kTimeLimitReached) << game.result.message;
    EXPECT_EQ(game.state.lives, 2);
    ExpectRow(game.state, c.row);
  }
}

TEST(Difficulty, AThousandPointsGiveABucketBackUpToThree) {
  // No bomb falls: the score is there from the start, and the first frame's bonus sees it.
  struct Case {
    int16_t lives;
    int16_t score;
    int16_t lives_after;
    int16_t threshold_after;
  };
  const Case cases[] = {
      {1, 999, 1, 1000},
      {1, 1000, 2, 2000},
      {2, 1000, 3, 2000},
      {3, 1000, 3, 2000},  // the threshold moves on without a bucket
      {2, 1999, 3, 2000},
  };
  for (const Case& c : cases) {
    const whumpa_test::Game game = PlayGame(Script().MouseAt(FrameS(2), 200).text(), [&c](whumpa::GameState& s) {
      s.lives = c.lives;
      s.score = c.score;
      s.drop_interval = 1000;
    }, FrameS(20));
    ASSERT_EQ(game.result.exit_code, kTimeLimitReached) << game.result.message;
    EXPECT_EQ(game.state.lives, c.lives_after) << c.score;
    EXPECT_EQ(game.state.bonus_threshold, c.threshold_after) << c.score;
    for (int place = 0; place < 3; ++place) {
      const int colour = PixelAt(game.result.last_frame, 200, whumpa::kBucketY[place] + 4);
      EXPECT_EQ(colour, place < c.lives_after ? colour::kBrown : colour::kBlack) << c.score << " " << place;
    }
  }
}

TEST(Difficulty, TheCatchThatReachesAThousandBringsTheThirdBucket) {
  const int16_t bomb_x = whumpa_test::FirstWaveBombs()[0];
  const whumpa_test::Game game = PlayGame(Script().MouseAt(FrameS(10), UnderBomb(bomb_x)).text(),
                                          [](whumpa::GameState& s) {
                                            s.lives = 2;
                                            s.score = 999;
                                          },
                                          FrameS(100));
  ASSERT_EQ(game.result.exit_code, kTimeLimitReached) << game.result.message;
  EXPECT_EQ(TextRow(game.result.screen_text, 1), "      Score :  1000");
  EXPECT_EQ(game.state.lives, 3);
  EXPECT_EQ(game.state.bonus_threshold, 2000);
  EXPECT_EQ(PixelAt(game.result.last_frame, UnderBomb(bomb_x), 464), colour::kBrown);
}

TEST(Difficulty, TheScorePast32767TurnsNegative) {
  const int16_t bomb_x = whumpa_test::FirstWaveBombs()[0];
  const whumpa_test::Game game = PlayGame(Script().MouseAt(FrameS(10), UnderBomb(bomb_x)).text(),
                                          [](whumpa::GameState& s) {
                                            s.score = 32760;
                                            s.points_per_bomb = 65;
                                            s.bonus_threshold = 32767;
                                          },
                                          FrameS(100));
  ASSERT_EQ(game.result.exit_code, kTimeLimitReached) << game.result.message;
  EXPECT_EQ(TextRow(game.result.screen_text, 1), "      Score : -32711");
  EXPECT_EQ(game.state.score, -32711);
  EXPECT_EQ(game.state.bonus_threshold, 32767);
}

TEST(Difficulty, TheThresholdClimbsAThousandAFrameThroughItsWrapUntilItPassesTheScore) {
  // With the score at 32000, each frame moves the threshold on by 1000: past 32767 it
  // turns negative and lies below the score again, until it reaches 32464.
  for (double frame : {50.0, 150.0}) {
    const whumpa_test::Game game = PlayGame(Script().text(), [](whumpa::GameState& s) {
      s.score = 32000;
      s.drop_interval = 1000;
    }, FrameS(frame));
    ASSERT_EQ(game.result.exit_code, kTimeLimitReached) << game.result.message;
    const int steps = std::min<int>(game.state.frame_count, 97);
    EXPECT_EQ(game.state.bonus_threshold, static_cast<int16_t>(1000 + 1000 * steps)) << frame;
    EXPECT_NEAR(game.state.frame_count, frame, 1);
  }
}

}  // namespace
