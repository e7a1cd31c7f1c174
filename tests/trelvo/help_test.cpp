// The help screens: the menu, its topics, the exit entry and the help brought back from
// the desktop.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "tests/trelvo/trelvo_run.h"

namespace trelvo::testing {
namespace {

// Runs the whole program from a key script and checks the help screens through the transcript, the
// screen text and the last frame. Each script starts with kToHelp, which puts the cursor on the
// HELP icon's exact centre, since SPACE beside a centre does not open an icon. Line then answers
// the menu's prompt, and a further key ends the wait after a topic. Leaving through 10 changes
// what a later SPACE away from the icons does, so the last test depends on the order of its keys.
const std::string kToHelp = MoveKeys(kStartX, kStartY, 35, 95) + "key Space\n";

// Twelve rows without the prompt: title, blank and ten entries. The "? " prompt therefore stands
// on row 13 and a topic starts on row 14.
const std::string kMenu =
    "Help Screen - Main Menu\n\n1)  Help on Calculator\n2)  Help on Pong\n3)  Help on Help\n4)  Help on Dravo\n"
    "5)  Help on Main Menu\n6)  Help on About\n7)  Help on Selecting a Cursor\n8)  Help on Free Net (hee hee)\n"
    "9)  Help on Guess\n10)  Exit Help\n";

// An empty text leaves out the type command, so the program reads an empty input line.
std::string Line(const std::string& text) { return (text.empty() ? "" : "type " + text + "\n") + "key Enter\n"; }

struct TopicCase {
  std::string choice;
  std::string first_line;
  std::string last_line;
  // Newlines in the topic, its last line's included.
  int lines;
};

TEST(Help, EachTopicPrintsItsLinesUnderTheMenu) {
  const std::vector<TopicCase> cases = {
      {"1", "The calculator is easy.  Simply follow the on-screen", "with the action.", 3},
      {"2", "The point of Pong is to avoid the ball getting past", "First to 5 wins the game.", 5},
      {"3", "You just used help!  All you have to do is keep doing",
       "what you just did, only with the other numbers.", 2},
      {"4", "Dravo is basically DOS, it supports all DOS commands,", "to use DOS, Dravo will be useless to you.", 5},
      {"5", "In the main menu, there are green boxes, called 'icons'", "it with SPACEBAR.", 6},
      {"6", "About is just one screen.  When you're done reading,", "press any key.", 2},
      {"7", "To select a cursor in the cursor main menu, simply", "one of those recorded messages on the telephone.)", 4},
      {"8", "Free Net is very complex, you'll have to access", "it and follow the on-screen instructions.  :)", 2},
      {"9", "You must have had to come across a game like this!", "low, high or if you got the number.", 5},
  };
  for (const TopicCase& c : cases) {
    const auto result = RunTrelvo(kToHelp + Line(c.choice));
    ASSERT_EQ(result.exit_code, kScriptUsedUp) << c.choice << ": " << result.message;
    const std::string shown = kMenu + "? " + c.choice + "\n";
    // Must be an ASSERT: if the transcript were shorter than the expected opening, the substr
    // below would throw.
    ASSERT_TRUE(result.transcript.starts_with(shown)) << c.choice << ": " << result.transcript;
    const std::string topic = result.transcript.substr(shown.size());
    EXPECT_TRUE(topic.starts_with(c.first_line + "\n")) << c.choice;
    // The leading newline makes last_line match a whole line, not just the end of one.
    EXPECT_TRUE(topic.ends_with("\n" + c.last_line + "\n")) << c.choice;
    EXPECT_EQ(std::count(topic.begin(), topic.end(), '\n'), c.lines) << c.choice;
    // Directly below the input line, on the 80 x 30 screen in yellow.
    EXPECT_EQ(TextRow(result.screen_text, 14), c.first_line) << c.choice;
    EXPECT_EQ(result.last_frame.width, 640);
  }
}

// The help text is pinned character by character, so tidying its wording or spacing in the program
// fails here.
TEST(Help, TheDravoTopicKeepsItsTrailingBlankAndTheOthersTheirSlips) {
  const auto dravo = RunTrelvo(kToHelp + Line("4"));
  EXPECT_NE(dravo.transcript.find("\nand a reference screen which can be accessed from \nthe prompt."), std::string::npos);
  const auto pong = RunTrelvo(kToHelp + Line("2"));
  EXPECT_NE(pong.transcript.find("To reflect the\nthe ball off"), std::string::npos);
  const auto menu = RunTrelvo(kToHelp + Line("5"));
  EXPECT_NE(menu.transcript.find("or targeting recticle,)"), std::string::npos);
}

TEST(Help, OtherLinesPrintNothingAndTheMenuComesBackAfterAKey) {
  // The choice is compared as text, not as a number: "010" does not leave the help and "1.0" does
  // not open topic 1.
  for (const std::string line : {"", "0", "010", "1.0", "11", "help"}) {
    const auto waiting = RunTrelvo(kToHelp + Line(line));
    EXPECT_EQ(waiting.transcript, kMenu + "? " + line + "\n") << line;
    const auto again = RunTrelvo(kToHelp + Line(line) + "key x\n");
    EXPECT_EQ(again.transcript, kMenu + "? " + line + "\n" + kMenu + "? ") << line;
    // The title is on row 1 again, so the second menu starts on a cleared screen instead of
    // following the first.
    EXPECT_EQ(TextRow(again.screen_text, 1), "Help Screen - Main Menu") << line;
  }
}

TEST(Help, TheMenuIsYellow) {
  const auto result = RunTrelvo(kToHelp);
  // The text rows are 16 pixels high here (480 / 30); the mode-13 check further down passes 8.
  EXPECT_EQ(LitColoursOfTextRow(result.last_frame, 1, 16), std::set<int>{kYellow});
}

TEST(Help, TenWithBlanksAroundItReturnsToTheDesktop) {
  const auto result = RunTrelvo(kToHelp + Line("  10 "));
  ASSERT_EQ(result.exit_code, kScriptUsedUp) << result.message;
  EXPECT_EQ(result.last_frame.width, 320);
  // Nothing but newlines: no menu text is left, and the icon captions are pixels, not text.
  EXPECT_EQ(result.screen_text.find_first_not_of('\n'), std::string::npos);
}

TEST(Help, AfterItsExitSpaceAwayFromTheIconsBringsItBackAfterAKey) {
  // Right moves the cursor from (35,95) to (40,95), off the icon's centre; without it SPACE would
  // simply open the HELP icon again.
  const std::string exited = kToHelp + Line("10") + "key Right\nkey Space\n";
  // The desktop picture stays until a key is pressed.
  const auto waiting = RunTrelvo(exited);
  ASSERT_EQ(waiting.exit_code, kScriptUsedUp) << waiting.message;
  EXPECT_EQ(waiting.last_frame.width, 320);
  // The box's top-left corner, which an arrow with its tip at (40,95) does not cover.
  EXPECT_EQ(PixelAt(waiting.last_frame, 30, 90), kLightGreen);  // the HELP icon's box
  EXPECT_EQ(waiting.screen_text.find_first_not_of('\n'), std::string::npos);

  // Then the menu in yellow in mode 13's 40 columns; long topic lines wrap.
  const auto resumed = RunTrelvo(exited + "key x\n" + Line("5"));
  ASSERT_EQ(resumed.exit_code, kScriptUsedUp) << resumed.message;
  EXPECT_EQ(resumed.last_frame.width, 320);
  EXPECT_EQ(TextRow(resumed.screen_text, 1), "Help Screen - Main Menu");
  // This part is exactly 40 characters long, so the blank after the comma opens the next row.
  EXPECT_EQ(TextRow(resumed.screen_text, 14), "In the main menu, there are green boxes,");
  EXPECT_EQ(TextRow(resumed.screen_text, 15), " called 'icons'");
  EXPECT_EQ(LitColoursOfTextRow(resumed.last_frame, 1, 8), std::set<int>{kYellow});

  // Leaving again through "10" brings the desktop back; QUIT still ends the program.
  const auto quit = RunTrelvo(exited + "key x\n" + Line("10") + MoveKeys(40, 95, 35, 125) + "key Space\n");
  EXPECT_EQ(quit.exit_code, 0) << quit.message;
  size_t menus = 0;
  for (size_t at = quit.transcript.find("Help Screen"); at != std::string::npos; at = quit.transcript.find("Help Screen", at + 1)) {
    ++menus;
  }
  // One menu from the icon and one from the return; QUIT adds no third.
  EXPECT_EQ(menus, 2u);
}

}  // namespace
}  // namespace trelvo::testing
