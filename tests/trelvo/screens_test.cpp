// The about screen, the cursor menu and the Free Net screen, and the text colour that
// one screen leaves for the next.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "tests/trelvo/trelvo_run.h"

namespace trelvo::testing {
namespace {

// The tests drive the whole program with key scripts: a script walks the cursor from its starting
// point to an icon, presses Space, and the run's exit code, text and last frame are then checked.
// Each of these three paths counts its moves from kStartX, kStartY, so a script that appends one
// after other visits must first bring the cursor back there. Runs meant to end with a screen still
// open assert kScriptUsedUp before anything else, since the text and pixels say little if the
// program has ended. The last test covers state shared between screens: the cursor menu prints in
// whatever text colour was left to it.
const std::string kToAbout = MoveKeys(kStartX, kStartY, 155, 65) + "key Space\n";
const std::string kToFreeNet = MoveKeys(kStartX, kStartY, 95, 125) + "key Space\n";
const std::string kToCursorMenu = MoveKeys(kStartX, kStartY, 95, 95) + "key Space\n";

// The colours of the lit pixels of a text row (rows of 8 pixels in mode 13).
std::set<int> TextColours(const platform::Frame& frame, int row) { return LitColoursOfTextRow(frame, row, 8); }

TEST(AboutScreen, ShowsItsLinesInYellowAndWhiteUntilAKey) {
  const auto result = RunTrelvo(kToAbout);
  ASSERT_EQ(result.exit_code, kScriptUsedUp) << result.message;
  EXPECT_EQ(TextRow(result.screen_text, 1), "About TRELVO");
  EXPECT_EQ(TextRow(result.screen_text, 2), "");
  EXPECT_TRUE(TextRow(result.screen_text, 4).ends_with("TRELVO"));
  // Mode 13 has 40 columns (320 / 8), so fewer than 40 characters means that the row is not filled
  // to the screen's edge.
  EXPECT_LT(TextRow(result.screen_text, 3).size(), 40u);
  EXPECT_EQ(TextRow(result.screen_text, 5), "took only 5 hours of computer");
  EXPECT_EQ(TextRow(result.screen_text, 6), "time to complete.  It is pretty");
  EXPECT_EQ(TextRow(result.screen_text, 7), "versatile, because it has its");
  EXPECT_EQ(TextRow(result.screen_text, 8), "own OS, games, and utilities.");
  EXPECT_EQ(TextRow(result.screen_text, 9), "Enjoy!");
  // The whole set is compared, so one lit pixel of a second colour in the row fails the test.
  EXPECT_EQ(TextColours(result.last_frame, 1), std::set<int>{kYellow});
  EXPECT_EQ(TextColours(result.last_frame, 3), std::set<int>{kWhite});
}

TEST(AboutScreen, TwoQuickSpacesOpenAndCloseIt) {
  // The first Space opens the screen from the icon and the second is the key that closes it.
  const auto result = RunTrelvo(MoveKeys(kStartX, kStartY, 155, 65) + "key Space Space\n");
  ASSERT_EQ(result.exit_code, kScriptUsedUp) << result.message;
  // Back on the desktop: the screen holds no text, only the picture.
  EXPECT_EQ(result.screen_text.find_first_not_of('\n'), std::string::npos);
  // The transcript keeps text that has since left the screen. Without this check the test would
  // also pass if neither Space had done anything, as the desktop shows no text either way.
  EXPECT_NE(result.transcript.find("Enjoy!"), std::string::npos);
}

TEST(FreeNetScreen, TheFirstKeyOnlyTurnsThePage) {
  const auto first = RunTrelvo(kToFreeNet);
  ASSERT_EQ(first.exit_code, kScriptUsedUp) << first.message;
  EXPECT_EQ(TextRow(first.screen_text, 1), "Free Internet Connect -");
  EXPECT_EQ(TextRow(first.screen_text, 2), "Press a key to commence.");
  EXPECT_EQ(TextColours(first.last_frame, 1), std::set<int>{kLightBlue});
  EXPECT_EQ(TextColours(first.last_frame, 2), std::set<int>{kLightMagenta});

  // A run returns just its final state, so the second page needs a fresh run that repeats the path
  // and adds one key.
  const auto second = RunTrelvo(kToFreeNet + "key a\n");
  ASSERT_EQ(second.exit_code, kScriptUsedUp) << second.message;
  EXPECT_EQ(TextRow(second.screen_text, 1), "Pssh, like you'd really get");
  EXPECT_EQ(TextRow(second.screen_text, 2), "the Internet for free using");
  EXPECT_EQ(TextRow(second.screen_text, 3), "this program!");
  EXPECT_EQ(TextColours(second.last_frame, 3), std::set<int>{kLightGreen});
}

TEST(CursorMenu, ShowsItsLinesAndBothCursors) {
  const auto result = RunTrelvo(kToCursorMenu);
  ASSERT_EQ(result.exit_code, kScriptUsedUp) << result.message;
  const std::vector<std::string> lines = {"This is the cursor menu.", "There are two cursor types.",
                                          "To select the left cursor,", "press 1.  For the one on the",
                                          "right, press 2."};
  for (size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(TextRow(result.screen_text, static_cast<int>(i) + 1), lines[i]);
  EXPECT_EQ(PixelAt(result.last_frame, 100, 120), kWhite);  // the arrow's tip
  EXPECT_EQ(PixelAt(result.last_frame, 225, 125), kWhite);  // the reticle's centre
  // The reticle's ticks lie 5 pixels from its centre along the axes. This point is 5 away in both
  // directions, (225 - 5, 125 - 5), and must stay black, which tells a cross from a filled box.
  EXPECT_EQ(PixelAt(result.last_frame, 220, 120), kBlack);
}

TEST(CursorMenu, KeysOtherThanOneAndTwoAreIgnored) {
  const auto result = RunTrelvo(kToCursorMenu + "key Enter Esc 3 a Up F2\n");
  ASSERT_EQ(result.exit_code, kScriptUsedUp) << result.message;
  // The desktop holds no text, so finding the title here shows that none of the six keys closed
  // the menu.
  EXPECT_EQ(TextRow(result.screen_text, 1), "This is the cursor menu.");
}

TEST(CursorMenu, TwoBringsTheReticleBackOnTheCursorIcon) {
  const auto result = RunTrelvo(kToCursorMenu + "key 2\n");
  ASSERT_EQ(result.exit_code, kScriptUsedUp) << result.message;
  const platform::Frame& f = result.last_frame;
  // The reticle's centre on (95,95): the icon's white pixel there is XORed away, and the
  // ticks stand 5 pixels out, where the arrow would not reach.
  EXPECT_EQ(PixelAt(f, 95, 95), 15 ^ 15);
  // The icon's box is light green, 10, and the cursor is XORed on in white, 15, so a tick over the
  // box shows as 10 ^ 15 = 5. The three points checked are the left, upper and right ticks.
  EXPECT_EQ(PixelAt(f, 90, 95), 10 ^ 15);
  EXPECT_EQ(PixelAt(f, 95, 90), 10 ^ 15);
  EXPECT_EQ(PixelAt(f, 100, 95), 10 ^ 15);
}

TEST(CursorMenu, OneKeepsTheArrow) {
  const auto result = RunTrelvo(kToCursorMenu + "key 1\n");
  ASSERT_EQ(result.exit_code, kScriptUsedUp) << result.message;
  // The arrow's tip on (95,95) and its tail reaching (100,105), across the caption's
  // magenta S.
  EXPECT_EQ(PixelAt(result.last_frame, 100, 105), 5 ^ 15);
  // The reticle's left tick would stand here and turn the pixel to 5; unchanged light green means
  // that the arrow is still in use.
  EXPECT_EQ(PixelAt(result.last_frame, 90, 95), kLightGreen);
}

struct EdgeCase {
  const char* name;
  const char* key;
  int presses;
};

TEST(CursorMenu, ReticleStopsShortOfTheLeftAndTopEdges) {
  // From (95,95), 30 presses would reach well past the edge; the reticle stops at 5.
  const std::vector<EdgeCase> cases = {{"left", "Left", 30}, {"top", "Up", 30}};
  for (const EdgeCase& c : cases) {
    std::string script = kToCursorMenu + "key 2\n";
    for (int i = 0; i < c.presses; ++i) script += std::string("key ") + c.key + "\n";
    const auto result = RunTrelvo(script);
    ASSERT_EQ(result.exit_code, kScriptUsedUp) << c.name << ": " << result.message;
    const platform::Frame& f = result.last_frame;
    // The key is a const char*, so it is made a std::string first; a plain == would compare
    // addresses, not text.
    if (std::string(c.key) == "Left") {
      // With the centre held at x = 5, the left tick falls on 5 - 5 = 0, the first column. XOR
      // over black, 0 ^ 15, gives plain white, unlike the ticks over the icon's box.
      EXPECT_EQ(PixelAt(f, 0, 95), kWhite) << c.name;  // the left tick at the screen's edge
      EXPECT_EQ(PixelAt(f, 5, 95), kWhite) << c.name;  // the centre
    } else {
      EXPECT_EQ(PixelAt(f, 95, 0), kWhite) << c.name;
      EXPECT_EQ(PixelAt(f, 95, 5), kWhite) << c.name;
    }
  }
}

TEST(CursorMenu, ReticleOnTheLeftEdgeStillOpensNothingAndTheProgramEndsNormally) {
  std::string script = kToCursorMenu + "key 2\n";
  for (int i = 0; i < 30; ++i) script += "key Left\n";
  const auto result = RunTrelvo(script + "key Space\n");
  EXPECT_EQ(result.exit_code, 0) << result.message;
  // Exit code 0 does not rule out a runtime error: had one of the Left presses caused it, the
  // final Space could have served as the key that dismisses the message. The transcript tells the
  // two endings apart.
  EXPECT_EQ(result.transcript.find("Illegal function call"), std::string::npos);
}

struct ColourCase {
  const char* before;     // what ran before the cursor menu
  std::string script;     // from the start to the desktop, cursor back at the start
  int colour;             // the cursor menu's text colour then
};

// The menu sets no colour of its own, so the cases show which screens change the colour and which
// pass it on. Free Net leaves light green, which survives the star field and the menu itself,
// while the about screen, the calculator and the guessing game put white back. Free Net takes two
// keys to leave: the first turns its page, the second returns to the desktop. The help case walks
// back from x = 40, not 35, because its script presses Right once on the way.
TEST(CursorMenu, PrintsInTheTextColourThatTheScreenBeforeLeft) {
  const std::vector<ColourCase> cases = {
      {"nothing", "", kWhite},
      {"the about screen", kToAbout + "key x\n" + MoveKeys(155, 65, kStartX, kStartY), kWhite},
      {"the Free Net screen", kToFreeNet + "key x\nkey x\n" + MoveKeys(95, 125, kStartX, kStartY), kLightGreen},
      {"Free Net, then about",
       kToFreeNet + "key x\nkey x\n" + MoveKeys(95, 125, 155, 65) + "key Space\nkey x\n" +
           MoveKeys(155, 65, kStartX, kStartY),
       kWhite},
      {"the cursor menu after Free Net",
       kToFreeNet + "key x\nkey x\n" + MoveKeys(95, 125, 95, 95) + "key Space\nkey 1\n" +
           MoveKeys(95, 95, kStartX, kStartY),
       kLightGreen},
      {"the help brought back from the desktop",
       MoveKeys(kStartX, kStartY, 35, 95) + "key Space\ntype 10\nkey Enter\nkey Right\nkey Space\nkey x\n" +
           "type 10\nkey Enter\n" + MoveKeys(40, 95, kStartX, kStartY),
       kYellow},
      {"pong", MoveKeys(kStartX, kStartY, 95, 65) + "key Space\nwait 200\nkey x\n" + MoveKeys(95, 65, kStartX, kStartY),
       kWhite},
      {"Free Net, then the calculator",
       kToFreeNet + "key x\nkey x\n" + MoveKeys(95, 125, 35, 65) + "key Space\ntype 6\nkey Enter\n" +
           MoveKeys(35, 65, kStartX, kStartY),
       kWhite},
      {"Free Net, then guess the number",
       kToFreeNet + "key x\nkey x\n" + MoveKeys(95, 125, 215, 65) + "key Space\n" +
           "type 0\nkey Enter\ntype 0\nkey Enter\ntype 0\nkey Enter\ntype 0\nkey Enter\ntype 0\nkey Enter\n"
           "type 0\nkey Enter\ntype 0\nkey Enter\ntype 0\nkey Enter\ntype 0\nkey Enter\ntype 0\nkey Enter\nkey x\n" +
           MoveKeys(215, 65, kStartX, kStartY),
       kWhite},
      {"Free Net, then the star field",
       kToFreeNet + "key x\nkey x\n" + MoveKeys(95, 125, 155, 95) + "key Space\ntype 3\nkey Enter\nkey x\n" +
           MoveKeys(155, 95, kStartX, kStartY),
       kLightGreen},
  };
  for (const ColourCase& c : cases) {
    const auto result = RunTrelvo(c.script + kToCursorMenu);
    ASSERT_EQ(result.exit_code, kScriptUsedUp) << c.before << ": " << result.message;
    // This confirms that the script reached the menu; a path that went astray would otherwise have
    // the colour of some other screen measured below.
    EXPECT_EQ(TextRow(result.screen_text, 1), "This is the cursor menu.") << c.before;
    EXPECT_EQ(TextColours(result.last_frame, 1), std::set<int>{c.colour}) << c.before;
  }
}

}  // namespace
}  // namespace trelvo::testing
