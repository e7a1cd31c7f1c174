// Bombs that pass the stack: the texts, the lowest bucket taken away, the wait for the
// left button alone, and the end of the game with the last bucket.

#include <gtest/gtest.h>

#include <string>

#include "game_run.h"
#include "support/headless.h"
#include "support/screen_reading.h"

namespace {

namespace colour = platform::colour;

using test_support::kScriptUsedUp;
using test_support::kTimeLimitReached;
using test_support::PixelAt;
using test_support::TextRow;
using whumpa_test::AwayFromBomb;
using whumpa_test::FrameS;
using whumpa_test::PlayGame;
using whumpa_test::Script;

const std::string kMissedLine = std::string(27, ' ') + "You Missed";
using whumpa_test::kClickLine;

// The first bomb drops at frame 35 and passes the stack at frame 91.
constexpr double kMissFrame = 91;

// The stack put out of the first bomb's way before it drops.
Script MissingTheFirstBomb() {
  return Script().MouseAt(FrameS(10), AwayFromBomb(whumpa_test::FirstWaveBombs()[0]));
}

// Whether the bucket at (x, y) is on the screen: its brown row 4 across.
bool BucketAt(const platform::Frame& f, int x, int y) {
  for (int c = 0; c < 51; ++c) {
    if (c % 5 != 2 && PixelAt(f, x + c, y + 4) != colour::kBrown) return false;
  }
  return true;
}
bool NothingAt(const platform::Frame& f, int x, int y) {
  for (int r = 0; r < 16; ++r) {
    for (int c = 0; c < 51; ++c) {
      if (PixelAt(f, x + c, y + r) != colour::kBlack) return false;
    }
  }
  return true;
}

TEST(Misses, AMissShowsItsTextsWithTheScoreAndTakesAwayTheLowestBucket) {
  const whumpa_test::Game game = PlayGame(MissingTheFirstBomb().text());
  ASSERT_EQ(game.result.exit_code, kScriptUsedUp) << game.result.message;
  // The missed bomb's point is in the score already.
  EXPECT_EQ(TextRow(game.result.screen_text, 1), "      Score :  1");
  EXPECT_EQ(TextRow(game.result.screen_text, 20), kMissedLine);
  EXPECT_EQ(TextRow(game.result.screen_text, 21), kClickLine);
  const platform::Frame& f = game.result.last_frame;
  const int x = game.state.bucket_x;
  EXPECT_TRUE(BucketAt(f, x, 400));
  EXPECT_TRUE(BucketAt(f, x, 430));
  EXPECT_TRUE(NothingAt(f, x, 460));
  EXPECT_EQ(game.state.lives, 2);
  EXPECT_EQ(game.state.level, 0);
  const double end_s = static_cast<double>(game.result.emulated_us) / 1e6;
  EXPECT_GT(end_s, FrameS(kMissFrame - 0.5));
  EXPECT_LT(end_s, FrameS(kMissFrame + 0.5));
}

TEST(Misses, OnlyTheLeftButtonAloneEndsTheWait) {
  Script waiting = MissingTheFirstBomb();
  waiting.At(FrameS(kMissFrame + 10), "press right").Until(FrameS(kMissFrame + 20));
  Script both = waiting;
  both.At(FrameS(kMissFrame + 25), "press left").Until(FrameS(kMissFrame + 35));
  Script left_alone = both;
  left_alone.At(FrameS(kMissFrame + 40), "release right");

  for (const Script* script : {&waiting, &both}) {
    const whumpa_test::Game game = PlayGame(script->text());
    ASSERT_EQ(game.result.exit_code, kScriptUsedUp) << game.result.message;
    EXPECT_EQ(TextRow(game.result.screen_text, 21), kClickLine);
    EXPECT_NEAR(static_cast<double>(game.result.emulated_us) / 1e6, script->now_s(), 0.01);
  }

  // The next wave starts at once: the screen cleared, the score line, two buckets.
  const whumpa_test::Game game = PlayGame(left_alone.text(), {}, FrameS(kMissFrame + 50));
  ASSERT_EQ(game.result.exit_code, kTimeLimitReached) << game.result.message;
  EXPECT_EQ(TextRow(game.result.screen_text, 1), "      Score :  1");
  EXPECT_EQ(TextRow(game.result.screen_text, 20), "");
  EXPECT_EQ(TextRow(game.result.screen_text, 21), "");
  const int x = game.state.bucket_x;
  EXPECT_TRUE(BucketAt(game.result.last_frame, x, 400));
  EXPECT_TRUE(BucketAt(game.result.last_frame, x, 430));
  EXPECT_TRUE(NothingAt(game.result.last_frame, x, 460));
  EXPECT_GT(game.state.frame_count, 5);
}

TEST(Misses, TheLastBucketLostEndsTheProgramAtOnce) {
  const whumpa_test::Game game = PlayGame(MissingTheFirstBomb().text(), [](whumpa::GameState& s) { s.lives = 1; });
  EXPECT_EQ(game.result.exit_code, 0) << game.result.message;
  // The texts are there and the stack is gone: no bucket, no wait.
  EXPECT_EQ(TextRow(game.result.screen_text, 20), kMissedLine);
  EXPECT_EQ(TextRow(game.result.screen_text, 21), kClickLine);
  EXPECT_TRUE(NothingAt(game.result.last_frame, game.state.bucket_x, 400));
  EXPECT_EQ(game.state.lives, 0);
  const double end_s = static_cast<double>(game.result.emulated_us) / 1e6;
  EXPECT_LT(end_s, FrameS(kMissFrame + 0.5));
}

TEST(Misses, ThreeMissesEndTheGame) {
  // Each wave after a miss replays row 0: its first bomb drops at frame 35 and passes the
  // stack at frame 91; the bomber's walk goes on from wave to wave, one step a frame.
  whumpa_test::BomberWalk walk;
  Script script;
  double wave_start_s = 0;
  for (int wave = 1; wave <= 3; ++wave) {
    const int16_t bomb_x = static_cast<int16_t>(walk.Walk(35) + 22);
    walk.Walk(static_cast<int>(kMissFrame) - 35);
    if (wave == 1) {
      script.MouseAt(FrameS(10), AwayFromBomb(bomb_x));
    } else {
      script.MouseAt(script.now_s() + 0.5, AwayFromBomb(bomb_x));
      script.At(script.now_s() + 0.5, "click left");
      wave_start_s = script.now_s();
    }
    script.Until(wave_start_s + FrameS(kMissFrame + 10));
  }
  const whumpa_test::Game game = PlayGame(script.text());
  EXPECT_EQ(game.result.exit_code, 0) << game.result.message;
  EXPECT_EQ(game.state.lives, 0);
  EXPECT_EQ(TextRow(game.result.screen_text, 1), "      Score :  3");
  EXPECT_EQ(TextRow(game.result.screen_text, 20), kMissedLine);
}

}  // namespace
