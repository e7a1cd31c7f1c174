// The whole program from its start: the title, the menus, their keys, and the editor's
// road into a game on "Your Level".
#include <gtest/gtest.h>

#include "tests/moxu2/moxu2_test_support.h"

namespace moxu2 {
namespace {

using testing::RunGame;
using testing::StrokeReader;

// Reads as many cells as `text` has characters, from the column that length gives, so blanks at
// either end of `text` count: without them the start column could shift. AsDrawn returns one
// character for each one it gets, which keeps both sides equally long.
void ExpectCentered(const platform::Frame& frame, int row, std::string_view text) {
  const StrokeReader reader;
  const int n = static_cast<int>(text.size());
  EXPECT_EQ(reader.Read(frame, row, PrintCenteredColumn(n), n), reader.AsDrawn(text)) << "row " << row;
}

// Both lines are read from the fixed column 8, so the lengths 29 and 24 must be changed together
// with the texts. The other tests use this as proof that a road ends at the title.
void ExpectTitle(const platform::Frame& frame) {
  const StrokeReader reader;
  EXPECT_EQ(reader.Read(frame, 20, 8, 29), reader.AsDrawn("Eat the dots, flee the ghosts"));
  EXPECT_EQ(reader.Read(frame, 21, 8, 24), reader.AsDrawn("Any key plays, Esc quits"));
  // The frame of wall pieces around the word: its top-left corner piece.
  EXPECT_EQ(frame.pixels[1 * 640 + 1], kLightGreen);
}

// Exit code 125 marks a run whose script ran out while the program still waited for a key; a
// program that ends by itself gives 0, as in the Escape test below.
TEST(Title, ShowsTheBackdropAndItsCreditLines) {
  const auto result = RunGame("idle\n", testing::FreshDrive("title"));
  EXPECT_EQ(result.exit_code, 125) << result.message;
  ExpectTitle(result.last_frame);
}

TEST(Title, EscapeEndsTheProgram) {
  const auto result = RunGame("idle\nkey Esc\n", testing::FreshDrive("title_escape"));
  EXPECT_EQ(result.exit_code, 0) << result.message;
}

// An extended key, the space bar and a letter stand for "any other key". Each gets its own run, as
// the first key already leaves the title.
TEST(Title, AnyOtherKeyOpensTheMainMenu) {
  for (const char* key : {"Right", "Space", "x"}) {
    const auto result = RunGame(std::string("idle\nkey ") + key + "\nidle\n", testing::FreshDrive("title_key"));
    EXPECT_EQ(result.exit_code, 125) << key;
    ExpectCentered(result.last_frame, 9, " M O X U  2");
    ExpectCentered(result.last_frame, 11, "  1) Game  ");
    ExpectCentered(result.last_frame, 13, "  2) Scores");
    ExpectCentered(result.last_frame, 15, "  3) Editor");
    ExpectCentered(result.last_frame, 17, " (1, 2, 3) ?");
  }
}

// A digit outside the menu, a letter and an extended key are tried in one run; the closing idle
// lets the program take them all before the picture is read.
TEST(MainMenu, UnknownKeysChangeNothingAndEscapeGoesBackToTheTitle) {
  const auto unknown = RunGame("idle\nkey x\nidle\ntype 7q\nkey Up\nidle\n", testing::FreshDrive("menu"));
  ExpectCentered(unknown.last_frame, 17, " (1, 2, 3) ?");
  const auto back = RunGame("idle\nkey x\nidle\nkey Esc\nidle\n", testing::FreshDrive("menu_escape"));
  ExpectTitle(back.last_frame);
}

// The digits 0 and 3 lie right beside the accepted 1 and 2, so a range check that is off by one
// would leave this screen and fail here.
TEST(PlayerCount, MainPathAsksWithSpacedTitleAndIgnoresOtherKeys) {
  const auto result = RunGame("idle\nkey x\nidle\ntype 1\nidle\ntype 0394a\nkey Space\nidle\n", testing::FreshDrive("count"));
  EXPECT_EQ(result.exit_code, 125);
  ExpectCentered(result.last_frame, 9, " M  O  X  U");
  ExpectCentered(result.last_frame, 13, "  How many");
  ExpectCentered(result.last_frame, 14, "  players-");
  ExpectCentered(result.last_frame, 16, " (1 to 2) ?");
}

TEST(PlayerCount, TwoStartsTheMainLevelForTwo) {
  const auto result = RunGame("idle\nkey x\nidle\ntype 1\nidle\ntype 2\nidle\n", testing::FreshDrive("count2"));
  ExpectCentered(result.last_frame, 11, " Now entering");
  ExpectCentered(result.last_frame, 12, " Super  Arena");
  ExpectCentered(result.last_frame, 14, "  13 ghosts");
  ExpectCentered(result.last_frame, 16, "  1166 dots");
  // The main level's texts start in column 13 or 14.
  EXPECT_EQ(PrintCenteredColumn(13), 13);
  // Two characters fewer move the start one column to the right: 13 characters fill columns 13 to
  // 25, and 11 fill columns 14 to 24.
  EXPECT_EQ(PrintCenteredColumn(11), 14);
}

// The second 1 answers the player count, so Escape arrives at the level's intro, before a name is
// asked for.
TEST(PlayerCount, EscapeAtTheIntroGoesToTheTitle) {
  const auto result = RunGame("idle\nkey x\nidle\ntype 1\nidle\ntype 1\nidle\nkey Esc\nidle\n", testing::FreshDrive("intro"));
  ExpectTitle(result.last_frame);
}

TEST(MainMenu, ScoresShowTheTableAndAnyKeyReturnsToTheTitle) {
  const auto table = RunGame("idle\nkey x\nidle\ntype 2\nidle\n", testing::FreshDrive("scores"));
  const StrokeReader reader;
  ExpectCentered(table.last_frame, 6, "   High Scores");
  ExpectCentered(table.last_frame, 7, "   Level 1");
  // Ten lines of 29 cells: 10 for the name, 18 blanks, 1 for the score. The fresh drive has no
  // score file, so they are the defaults.
  for (int row = 9; row <= 18; ++row) {
    EXPECT_EQ(reader.Read(table.last_frame, row, 6, 29), reader.AsDrawn("Mr. Nobody" + std::string(18, ' ') + "0"));
  }
  const auto after = RunGame("idle\nkey x\nidle\ntype 2\nidle\nkey x\nidle\n", testing::FreshDrive("scores_key"));
  ExpectTitle(after.last_frame);
}

// The headings are stroke glyphs and are read from the picture. The controls are looked up in the
// run's screen text instead, wherever they stand on the screen.
TEST(EditorMenu, ShowsTheControlsInTheMachineFont) {
  const auto result = RunGame("idle\nkey x\nidle\ntype 3\nidle\n", testing::FreshDrive("editor_menu"));
  ExpectCentered(result.last_frame, 2, "MOXU 2");
  ExpectCentered(result.last_frame, 4, "Level Editor");
  ExpectCentered(result.last_frame, 9, "  Controls ");
  EXPECT_NE(result.screen_text.find("P - Play Level"), std::string::npos);
  EXPECT_NE(result.screen_text.find("L)oad, S)ave"), std::string::npos);
  EXPECT_NE(result.screen_text.find("Enter - OK"), std::string::npos);
  EXPECT_NE(result.screen_text.find("Space - Select"), std::string::npos);
  const auto back = RunGame("idle\nkey x\nidle\ntype 3\nidle\nkey Esc\nidle\n", testing::FreshDrive("editor_menu_esc"));
  ExpectTitle(back.last_frame);
}

// Draws a level in the editor (player 1 at (1, 1) facing right, a dot at (3, 1), player 2
// at (1, 48)), plays it alone, and wins it.
const std::string kEditorRoad =
    "idle\nkey x\nidle\ntype 3\nidle\nkey Enter\nidle\n"
    "key Space Space Space Space Space Space Space Space Space Space Space Space Space Space Space Space Space\n"
    "key Enter\nidle\nkey Space Space Space Space\nkey PgDn Enter PgUp Right Right\nidle\n"
    "key Space Space Space Space Space Space\nkey Enter\nidle\nkey p\nidle\ntype 1\nidle\nkey Enter\nidle\n"
    "type Ada\nkey Enter\nidle\n";

// The level holds a single dot, two cells to the right of player 1, who already faces it. Eating
// it wins the game without a steering key and makes the score 1.
TEST(EditorRoad, LevelDrawnInTheEditorIsPlayedAsYourLevel) {
  const auto result = RunGame(kEditorRoad + "key x\nidle\n", testing::FreshDrive("editor_road"));
  // After the game the end screen stays up at the editor's key wait.
  EXPECT_EQ(result.exit_code, 125) << result.message;
  ExpectCentered(result.last_frame, 9, "  You've won!");
  ExpectCentered(result.last_frame, 13, "Player 1: 1");
}

// The Space after the end screen leads back into the editor. The dot eaten during the game must be
// there again, so playing must leave the edited grid as it was.
TEST(EditorRoad, EditorOpensAgainWithTheSameLevel) {
  const auto result = RunGame(kEditorRoad + "key x\nidle\nkey Space\nidle\n", testing::FreshDrive("editor_again"));
  // The cursor (1, 1) shows the brush 13 over the player's start; (3, 1) holds the dot.
  EXPECT_EQ(result.last_frame.pixels[4 * 640 + 24], kWhite);
  EXPECT_EQ(result.last_frame.pixels[0], kLightRed);
}

// The fresh drive holds no NONE.LVL, so loading it fails. The first run stops at the message box
// to read it.
TEST(EditorRoad, LevelFileFailureLeadsToTheTitle) {
  const auto message = RunGame("idle\nkey x\nidle\ntype 3\nidle\nkey Enter\nidle\nkey l\nidle\ntype NONE.LVL\nkey Enter\nidle\n",
                               testing::FreshDrive("editor_failure"));
  const StrokeReader reader;
  EXPECT_EQ(reader.Read(message.last_frame, 13, MessageBoxColumn(22), 22), reader.AsDrawn("An error has occured!!"));
  // The same road with one more key: closing the box leads to the title and not back into the
  // editor.
  const auto title = RunGame("idle\nkey x\nidle\ntype 3\nidle\nkey Enter\nidle\nkey l\nidle\ntype NONE.LVL\nkey Enter\nidle\n"
                             "key x\nidle\n",
                             testing::FreshDrive("editor_failure_title"));
  ExpectTitle(title.last_frame);
}

}  // namespace
}  // namespace moxu2
