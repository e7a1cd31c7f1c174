// The main road of the game, from the title through a game on the main level to its
// end, the table and the bonus level.
#include <gtest/gtest.h>

#include "tests/moxu2/moxu2_test_support.h"

namespace moxu2 {
namespace {

using testing::ReadHostFile;
using testing::RunGame;
using testing::StrokeReader;

// Title, "1) Game", one player, the intro, the name; player 1 eats its way right and
// waits there until a ghost comes by. Then the end screen, the announcement, the table.
const std::string kMainRoad =
    "idle\nkey x\nidle\ntype 1\nidle\ntype 1\nidle\nkey Enter\nidle\ntype Bob\nkey Enter\n"
    "idle\nkey x\nidle\nkey x\nidle\nkey x\nidle\n";

TEST(MainRoad, CaughtPlayerEntersTheTableAndTheBonusLevelFollows) {
  const auto drive = testing::FreshDrive("main_road");
  const auto result = RunGame(kMainRoad, drive);
  EXPECT_EQ(result.exit_code, 125) << result.message;
  // The bonus level's intro, over the remains of the main level.
  const StrokeReader reader;
  EXPECT_EQ(reader.Read(result.last_frame, 12, 13, 13), reader.AsDrawn(" Bonus Land -"));
  EXPECT_EQ(reader.Read(result.last_frame, 14, 14, 10), reader.AsDrawn("  2 ghosts"));
  EXPECT_EQ(reader.Read(result.last_frame, 16, 14, 10), reader.AsDrawn("  506 dots"));
  // Outside the backdrop the main level's picture stays: its right-hand wall.
  EXPECT_EQ(result.last_frame.pixels[200 * 640 + 621], kLightGreen);
  // The file: Bob first with the dots he ate, then the nine defaults.
  const std::string file = ReadHostFile(drive / "MOXU2.DAT");
  ASSERT_EQ(file.substr(0, 13), "1\r\n10\r\n\"Bob\",");
  const int score = std::stoi(file.substr(13));
  EXPECT_GE(score, 1);
  EXPECT_LE(score, 8);
  std::string rest;
  for (int i = 0; i < 9; ++i) rest += "\"Mr. Nobody\",0\r\n";
  EXPECT_EQ(file.substr(file.size() - rest.size()), rest);
}

TEST(MainRoad, SameTimeOfDayGivesTheSameGame) {
  const auto first = RunGame(kMainRoad, testing::FreshDrive("main_road_1"));
  const auto second = RunGame(kMainRoad, testing::FreshDrive("main_road_2"));
  EXPECT_EQ(first.last_frame.pixels, second.last_frame.pixels);
  EXPECT_EQ(first.transcript, second.transcript);
  EXPECT_EQ(first.audio, second.audio);
  EXPECT_EQ(first.emulated_us, second.emulated_us);
  EXPECT_FALSE(first.audio.empty());
}

}  // namespace
}  // namespace moxu2
