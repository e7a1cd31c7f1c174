// Guess the number: ten guesses at a number from 1 to 100, won or lost.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/trelvo/trelvo_run.h"

namespace trelvo::testing {
namespace {

const std::string kToGuess = MoveKeys(kStartX, kStartY, 215, 65) + "key Space\n";

std::string Guesses(const std::vector<std::string>& guesses) {
  std::string script;
  for (const std::string& g : guesses) script += "type " + g + "\nkey Enter\n";
  return script;
}

// The number drawn for runs that start the same way: every run seeds the generator at
// the same moment, so a binary search over single-guess runs finds it.
int DrawnNumber(const RunSettings& settings = {}) {
  int low = 1;
  int high = 100;
  while (low < high) {
    const int middle = (low + high) / 2;
    const auto result = RunTrelvo(kToGuess + Guesses({std::to_string(middle)}), settings);
    if (result.transcript.find("Try higher!") != std::string::npos) {
      low = middle + 1;
    } else if (result.transcript.find("Try lower!") != std::string::npos) {
      high = middle - 1;
    } else {
      return middle;
    }
  }
  return low;
}

TEST(Guess, ShowsItsTitleInLightBlueOnTheLargeTextScreen) {
  const auto result = RunTrelvo(kToGuess);
  ASSERT_EQ(result.exit_code, kScriptUsedUp) << result.message;
  EXPECT_EQ(result.transcript, "Guess!\n\nGuess the number between 1 and 100.\nEnter your guess.\nYou have 10 guesses.\n? ");
  EXPECT_EQ(result.last_frame.width, 640);
  EXPECT_EQ(result.last_frame.height, 480);
  // The G of "Guess!" in colour 9.
  bool light_blue = false;
  for (int x = 0; x < 8; ++x) {
    for (int y = 0; y < 16; ++y) light_blue = light_blue || PixelAt(result.last_frame, x, y) == kLightBlue;
  }
  EXPECT_TRUE(light_blue);
}

TEST(Guess, TheRightNumberAtOnceWins) {
  const int target = DrawnNumber();
  const auto result = RunTrelvo(kToGuess + Guesses({std::to_string(target)}));
  EXPECT_TRUE(result.transcript.ends_with("You have 10 guesses.\n? " + std::to_string(target) + "\nYou got the number!\n"))
      << result.transcript;
  // A key returns to the desktop.
  const auto back = RunTrelvo(kToGuess + Guesses({std::to_string(target)}) + "key x\n");
  EXPECT_EQ(back.last_frame.width, 320);
}

TEST(Guess, TenWrongGuessesLoseAndTheTextScrolls) {
  const int target = DrawnNumber();
  const std::string wrong = std::to_string(target == 100 ? 99 : target + 1);
  std::vector<std::string> guesses(10, wrong);
  const auto result = RunTrelvo(kToGuess + Guesses(guesses));
  EXPECT_NE(result.transcript.find("You have 1 guesses.\n? " + wrong + "\n"), std::string::npos);
  EXPECT_TRUE(result.transcript.ends_with("Try lower!\nYou didn't get the number in the time given.\n"))
      << result.transcript;
  // Four heading lines and ten rounds of three lines do not fit in 30 rows: the title
  // has scrolled away and the last line stands on the last row used.
  EXPECT_EQ(result.screen_text.find("Guess!"), std::string::npos);
  EXPECT_EQ(TextRow(result.screen_text, 29), "You didn't get the number in the time given.");
}

TEST(Guess, AHitWithTheTenthGuessCountsAsAHit) {
  const int target = DrawnNumber();
  const std::string low = std::to_string(target - 1) + ".5";
  std::vector<std::string> guesses(9, low);
  guesses.push_back(std::to_string(target));
  const auto result = RunTrelvo(kToGuess + Guesses(guesses));
  EXPECT_NE(result.transcript.find("? " + low + "\nTry higher!\n"), std::string::npos) << result.transcript;
  EXPECT_TRUE(result.transcript.ends_with("You have 1 guesses.\n? " + std::to_string(target) + "\nYou got the number!\n"))
      << result.transcript;
}

TEST(Guess, AMalformedGuessUsesNoGuess) {
  const auto result = RunTrelvo(kToGuess + Guesses({"fifty"}));
  EXPECT_TRUE(result.transcript.ends_with("You have 10 guesses.\n? fifty\nRedo from start\n? ")) << result.transcript;
}

TEST(Guess, TheNumberIsDrawnFromTheTimeOfDay) {
  RunSettings later;
  later.time_of_day_s = 15 * 3600.0 + 1234.5;
  EXPECT_EQ(DrawnNumber(), DrawnNumber());
  EXPECT_NE(DrawnNumber(), DrawnNumber(later));
}

}  // namespace
}  // namespace trelvo::testing
