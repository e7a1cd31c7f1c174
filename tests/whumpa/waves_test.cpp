// Whole waves on the headless machine: the start of the game, the bomber's walk, bombs
// caught by the stack that follows the mouse, the pace of a frame a tick, the wave's
// end at frame 420, and a game that runs over midnight.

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
using whumpa_test::FrameS;
using whumpa_test::PlayGame;
using whumpa_test::Script;

using whumpa_test::kClickLine;

// A script that puts the stack under each bomb of the first wave in turn: under the
// first before it falls, under each next one once the one before is caught.
Script CatchingTheFirstWave() {
  Script script;
  const auto bombs = whumpa_test::FirstWaveBombs();
  for (size_t k = 0; k < bombs.size(); ++k) {
    const double frame = k == 0 ? 10 : 35.0 * static_cast<double>(k) + 60;
    script.MouseAt(FrameS(frame), whumpa_test::UnderBomb(bombs[k]));
  }
  return script;
}

TEST(Waves, TheGameStartsWithTheBomberThreeBucketsAndTheScore) {
  platform::host::HostOptions options;
  options.headless = true;
  options.script_text = "wait 0.3\nmouse 100 240\n";
  options.max_seconds = 0.6;
  const platform::host::RunResult r = platform::host::RunHeadless(
      options, {"whumpa", "WHUMPA"}, [](platform::Machine& machine) { whumpa::Whumpa(machine).StartGame(); });
  ASSERT_EQ(r.exit_code, kTimeLimitReached) << r.message;
  EXPECT_EQ(r.last_frame.width, 640);
  EXPECT_EQ(r.last_frame.height, 480);
  EXPECT_EQ(TextRow(r.screen_text, 1), "      Score :  0");
  // The stack of three follows the mouse.
  for (int y : {404, 434, 464}) {
    EXPECT_EQ(PixelAt(r.last_frame, 100, y), colour::kBrown) << y;
    EXPECT_EQ(PixelAt(r.last_frame, 150, y), colour::kBrown) << y;
    EXPECT_EQ(PixelAt(r.last_frame, 151, y), colour::kBlack) << y;
  }
  // The bomber's head somewhere along the top; no bomb before frame 35.
  bool head = false;
  for (int x = 0; x < 640; ++x) head = head || PixelAt(r.last_frame, x, 45) == colour::kWhite;
  EXPECT_TRUE(head);
  for (int y = 150; y < 400; ++y) {
    for (int x = 0; x < 640; ++x) ASSERT_EQ(PixelAt(r.last_frame, x, y), colour::kBlack) << x << ", " << y;
  }
}

TEST(Waves, EveryBombOfTheFirstWaveCaughtScoresTenAndAsksForTheLeftButtonAtFrame420) {
  const whumpa_test::Game game = PlayGame(CatchingTheFirstWave().text());
  ASSERT_EQ(game.result.exit_code, kScriptUsedUp) << game.result.message;
  EXPECT_EQ(TextRow(game.result.screen_text, 1), "      Score :  10");
  EXPECT_EQ(TextRow(game.result.screen_text, 20), "");
  EXPECT_EQ(TextRow(game.result.screen_text, 21), kClickLine);
  EXPECT_EQ(game.state.lives, 3);
  EXPECT_EQ(game.state.drop_count, 12);
  // Frame 420, one frame a tick of the clock.
  const double end_s = static_cast<double>(game.result.emulated_us) / 1e6;
  EXPECT_GT(end_s, FrameS(419.5));
  EXPECT_LT(end_s, FrameS(420.5));
}

TEST(Waves, TheBombsFallFivePixelsAFrame) {
  // The first bomb drops at frame 35 at (BomberX + 22, 150), then falls 5 pixels a frame.
  const int16_t bomb_x = whumpa_test::FirstWaveBombs()[0];
  const whumpa_test::Game game = PlayGame(Script().MouseAt(FrameS(10), 580).text(), {}, FrameS(55));
  ASSERT_EQ(game.result.exit_code, kTimeLimitReached) << game.result.message;
  // The yellow body's top at the bomb's row + 1 (its circle reaches 15 above (400,50)).
  int top = -1;
  for (int y = 150; y < 480 && top < 0; ++y) {
    if (PixelAt(game.result.last_frame, bomb_x + 15, y) == colour::kYellow) top = y;
  }
  EXPECT_EQ(top - 15, whumpa::kBombDropY + 5 * (55 - 35 + 1));
}

TEST(Waves, AGameOverMidnightKeepsItsPace) {
  const std::string script = CatchingTheFirstWave().text();
  const whumpa_test::Game noon = PlayGame(script);
  const whumpa_test::Game midnight = PlayGame(script, {}, 120, 23 * 3600.0 + 59 * 60 + 50);
  ASSERT_EQ(midnight.result.exit_code, kScriptUsedUp) << midnight.result.message;
  EXPECT_EQ(TextRow(midnight.result.screen_text, 1), "      Score :  10");
  EXPECT_EQ(TextRow(midnight.result.screen_text, 21), kClickLine);
  // The frames keep to the ticks across midnight: the wave ends within a frame of noon's.
  const double noon_s = static_cast<double>(noon.result.emulated_us) / 1e6;
  const double midnight_s = static_cast<double>(midnight.result.emulated_us) / 1e6;
  EXPECT_NEAR(midnight_s, noon_s, whumpa_test::kTickS);
}

TEST(Waves, TheStackStopsAt580) {
  const whumpa_test::Game game = PlayGame(Script().MouseAt(FrameS(5), 639).text(), {}, FrameS(20));
  ASSERT_EQ(game.result.exit_code, kTimeLimitReached) << game.result.message;
  EXPECT_EQ(game.state.bucket_x, 580);
  for (int y : {404, 434, 464}) {
    EXPECT_EQ(PixelAt(game.result.last_frame, 579, y), colour::kBlack) << y;
    EXPECT_EQ(PixelAt(game.result.last_frame, 580, y), colour::kBrown) << y;
    EXPECT_EQ(PixelAt(game.result.last_frame, 630, y), colour::kBrown) << y;
    EXPECT_EQ(PixelAt(game.result.last_frame, 631, y), colour::kBlack) << y;
  }
}

TEST(Waves, TheBomberWalksInStepsOfFiftyAndStaysWholeAtTheEdges) {
  // From the left edge, with a bomber that moves every frame and no bomb to drop.
  const whumpa_test::Game game = PlayGame(Script().text(), [](whumpa::GameState& s) {
    s.bomber_x = 0;
    s.bomber_move_range = 2;
    s.drop_interval = 1000;
  }, FrameS(40));
  ASSERT_EQ(game.result.exit_code, kTimeLimitReached) << game.result.message;
  whumpa_test::BomberWalk walk(0);
  EXPECT_EQ(game.state.bomber_x, walk.Walk(game.state.frame_count, 2));
  // One whole bomber on the screen where the walk left it, and nothing else below the
  // score line and above the bombs' row.
  platform::Machine machine{platform::MachineSettings{}};
  machine.screen().SetMode(whumpa::kScreenMode);
  whumpa::Whumpa pictures(machine);
  pictures.MakeSprites();
  machine.screen().Put(game.state.bomber_x, whumpa::kBomberY, pictures.bomber_sprite(), platform::PutAction::kXor);
  const platform::Frame alone = machine.screen().Render();
  for (int y = 16; y < whumpa::kBombDropY; ++y) {
    for (int x = 0; x < 640; ++x) {
      ASSERT_EQ(PixelAt(game.result.last_frame, x, y), PixelAt(alone, x, y)) << x << ", " << y;
    }
  }
}

}  // namespace
