/*
 * Runs the whole satellite program on a headless machine and compares what it printed, and in
 * places its screen, sound, bell count and exit code, with text written out here. Each test hands
 * RunZeniko one script of answers in the order the questions come, then searches the finished
 * transcript. Key and Line hold an answer back until the program waits for input, so a question
 * added, dropped or moved shifts the later answers onto the wrong questions. The text constants
 * are shared pieces of expected output, and the list also serves as a marker for Between.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "support/screen_reading.h"
#include "support/temp_folder.h"
#include "zeniko_run.h"

namespace zeniko {
namespace {

using testing::Between;
using testing::Key;
using testing::Line;
using testing::RunZeniko;

// The blank lines at both ends belong to the text: tests join it directly to what comes before and
// after. It is matched as one string, so a change to a single row or space breaks every test that
// uses it.
const char kListAndHelp[] =
    "\n"
    "List of pre-programmed satellites:\n"
    "\n"
    "a.  ANIK 1\n"
    "b.  ANIK B\n"
    "c.  ANIK A2 & A3\n"
    "d.  ANIK D1\n"
    "e.  WESTAR 1\n"
    "f.  WESTAR 2\n"
    "g.  WESTAR 3\n"
    "h.  SATCOM 2\n"
    "i.  SATCOM 4\n"
    "j.  COMSTAR D1 & D2\n"
    "\n"
    "Press letter to left of name of\n"
    "desired satellite, or ENTER if\n"
    "it is not on list.\n"
    "\n";

// Stops right after the prompt, with no line break, because the answer is echoed on the same line.
// Tests append the echo themselves, such as "104\n\n", or a bare "\n" for an empty answer.
const char kTypedSatellite[] =
    "\n"
    "Input longitude of satellite in\n"
    "degrees west. (Use negative number\n"
    "if you want to input degrees east.)\n"
    "Satellite's longitude ? ";

// The leading line break makes a blank line between the echoed answer and the message, as the echo
// has already ended its own line.
const char kRejected[] = "\nInput illegal or out of range!\nTry again...\n\n";

// The answers are: no instructions, keep the default position, satellite a, no further
// calculation. The transcript is compared as a whole, so this test also fixes the text and blank
// lines that the others only sample.
TEST(ZenikoDialogueTest, TheDefaultRoadShowsBearingAndAltitudeForAnik1) {
  const auto run = RunZeniko({Key("n"), Key("y"), Key("a"), Key("n")});
  EXPECT_EQ(run.result.exit_code, 0);
  // The first piece is made a std::string so that + can join it to kListAndHelp; two character
  // arrays cannot be added.
  const std::string expected = std::string(
                                   "Tarvok OS Satellite Tracker\n"
                                   "Do you want instructions? (y/n) n\n"
                                   "\n"
                                   "\n"
                                   "Default latitude is  43.65  degrees north\n"
                                   "Default longitude is  79.33  degrees west\n"
                                   "Keep these? (y/n) y\n"
                                   "\n") +
                               kListAndHelp +
                               "Satellite selected: ANIK 1\n"
                               "\n"
                               "Satellite's position:\n"
                               "\n"
                               "Bearing is 213.64 degrees.\n"
                               "(south 33.64 degrees west)\n"
                               "\n"
                               "Altitude is 33.91 degrees.\n"
                               "\n"
                               "Another calculation? (y/n) n\n"
                               "\n";
  EXPECT_EQ(run.result.transcript, expected);
  // RunZeniko takes this count from the console as ProgramEnd passes through it.
  EXPECT_EQ(run.bells, 0u);
  EXPECT_TRUE(std::all_of(run.result.audio.begin(), run.result.audio.end(), [](int16_t s) { return s == 0; }));
}

TEST(ZenikoDialogueTest, TheProgramSetsNoModeAndItsTextScrolls) {
  const auto run = RunZeniko({Key("n"), Key("y"), Key("a"), Key("n")});
  // The 25 rows of the start-up text mode hold only the end of the dialogue.
  EXPECT_EQ(run.result.last_frame.width, 640);
  // 640 x 400 is 80 columns of 8 pixels by 25 rows of 16.
  EXPECT_EQ(run.result.last_frame.height, 400);
  const std::vector<std::string> lines = test_support::TextRows(run.result.screen_text);
  ASSERT_EQ(lines.size(), 25u);
  // Row 22 is the last one with text: the echoed "n" ends that line and one more line break
  // follows, which leaves rows 23 and 24 blank. Counting up from there, 22 lines earlier in the
  // transcript is the row for satellite c, so a and b have scrolled off the top.
  EXPECT_EQ(lines[22], "Another calculation? (y/n) n");
  EXPECT_EQ(lines[0], "c.  ANIK A2 & A3");
}

// The bare "idle" steps save the screen text to a file while the program waits on each page,
// because the page is gone from the screen by the end of the run.
TEST(ZenikoDialogueTest, InstructionsAreTwoScreensEachEndedWithTheSpaceBar) {
  const test_support::TempFolder dir("zeniko_instructions");
  const std::string first = (dir / "first.txt").string();
  const std::string second = (dir / "second.txt").string();
  // "x" and Enter must leave the first page up. If either one turned it, the later keys would meet
  // the wrong page and second.txt would not hold the second one.
  const auto run = RunZeniko({Key("y"), "idle\ntext " + first + "\n", Key("x"), Key("Enter"), Key("Space"),
                              "idle\ntext " + second + "\n", Key("Space"), Key("y"), Key("a"), Key("n")});
  const std::string screen1 =
      "This program calculates the position\n"
      "(expressed as true compass bearing and\n"
      "altitude) of any satellite which is in\n"
      "geostationary orbit. (Almost all T.V.\n"
      "broadcasting and relay satellites are\n"
      "geostationary.) You will be asked for\n"
      "your latitude and longitude, and for\n"
      "the longitude of the satellite.\n"
      "\n"
      "The program has default values for\n"
      "your latitude and longitude, which\n"
      "are those of Toronto. If you are in\n"
      "Toronto, just keep these values.\n"
      "It also contains longitude data for\n"
      "some frequently used satellites.\n"
      "\n"
      "Press Space Bar to continue";
  const std::string screen2 =
      "You can change the default latitude\n"
      "and longitude by editing the info\n"
      "near the start of the program.\n"
      "The satellite data can be found at\n"
      "the end of the program.\n"
      "\n"
      "Press Space Bar to continue";
  // Each screen starts at the top of a cleared screen.
  EXPECT_EQ(dir.ReadFile("first.txt").substr(0, screen1.size() + 1), screen1 + "\n");
  // The extra character checks the line break after the last word, so nothing may follow the
  // prompt on its row.
  EXPECT_EQ(dir.ReadFile("second.txt").substr(0, screen2.size() + 1), screen2 + "\n");
  // The two pages run together in the transcript: clearing the screen adds nothing to it, and
  // neither do the ignored keys or the space bar.
  EXPECT_EQ(Between(run.result.transcript, "Do you want instructions? (y/n) ", "Default latitude"),
            "y\n\n" + screen1 + screen2 + "\n\n\n");
}

// 79.33 is also the default longitude, so the satellite stands on the observer's own meridian and
// the bearing is exactly 180.
TEST(ZenikoDialogueTest, ASatelliteNotOnTheListIsTypedIn) {
  const auto run = RunZeniko({Key("n"), Key("y"), Key("Enter"), Line("79.33"), Key("n")});
  // The question follows the list with nothing between them, so the Enter that declines the list
  // is not echoed.
  EXPECT_EQ(Between(run.result.transcript, kListAndHelp, "Another calculation"),
            std::string(kTypedSatellite) +
                "79.33\n"
                "\n"
                "New satellites may be included in\n"
                "program by adding them to data table\n"
                "at end.\n"
                "\n"
                "\n"
                "Satellite's position:\n"
                "\n"
                "Bearing is 180 degrees.\n"
                "(due south)\n"
                "\n"
                "Altitude is 39.67 degrees.\n"
                "\n");
}

// After the first result, "y" asks for another calculation, the next "y" keeps the position and
// "b" picks the new satellite.
TEST(ZenikoDialogueTest, AnotherSatelliteKeepsThePosition) {
  const auto run = RunZeniko({Key("n"), Key("y"), Key("a"), Key("y"), Key("y"), Key("b"), Key("n")});
  const std::string& t = run.result.transcript;
  // One unbroken search text proves that no latitude or longitude question comes between the
  // answer and the new list.
  EXPECT_NE(t.find("Altitude is 33.91 degrees.\n"
                   "\n"
                   "Another calculation? (y/n) y\n"
                   "\n"
                   "\n"
                   "Another satellite (same latitude and longitude)? (y/n) y\n"
                   "\n" +
                   std::string(kListAndHelp) + "Satellite selected: ANIK B\n"),
            std::string::npos)
      << t;
  EXPECT_NE(t.find("Bearing is 219.53 degrees."), std::string::npos) << t;
}

// After the first result the keys y, n, n decline both a new satellite and a new position, which
// leads back to "Another calculation". The keys y, n, y then reach the position questions, where
// -30 and 100 are typed, and Enter and 100 give the satellite.
TEST(ZenikoDialogueTest, AnotherPositionAsksLatitudeAndLongitude) {
  const auto run = RunZeniko({Key("n"), Key("y"), Key("a"), Key("y"), Key("n"), Key("n"), Key("y"), Key("n"),
                              Key("y"), Line("-30"), Line("100"), Key("Enter"), Line("100"), Key("n")});
  const std::string& t = run.result.transcript;
  // "n" to another position asks "Another calculation" again at once.
  EXPECT_NE(t.find("Another latitude and/or longitude? (y/n) n\n"
                   "\n"
                   "Another calculation? (y/n) y\n"),
            std::string::npos)
      << t;
  EXPECT_NE(t.find("Another latitude and/or longitude? (y/n) y\n"
                   "\n"
                   "\n"
                   "Input latitudes & longitudes in degrees.\n"
                   "Use negative numbers for angles in\n"
                   "opposite directions to those shown.\n"
                   "\n"
                   "Your latitude (deg. north)? -30\n"
                   "\n"
                   "Your longitude (deg. west)? 100\n"
                   "\n"
                   "List of pre-programmed satellites:\n"),
            std::string::npos)
      << t;
  // The observer is south of the equator on the satellite's meridian, so the satellite is due
  // north.
  EXPECT_NE(t.find("Bearing is 0 degrees.\n(due north)\n\nAltitude is 55.03 degrees.\n"), std::string::npos) << t;
}

// The empty line, 90.5, 1E2 (100) and 1E39 each get the rejection text and the full question
// again. "1,2" takes another path: it gets "Redo from start" and a bare "? ", and -90 answers
// that.
TEST(ZenikoDialogueTest, RejectedNumbersRingTheBellAndAskAgain) {
  const auto run = RunZeniko({Key("n"), Key("n"), Line(""), Line("90.5"), Line("1E2"), Line("1E39"), Line("1,2"),
                              Line("-90"), Line("abc"), Key("a"), Key("n")});
  EXPECT_EQ(Between(run.result.transcript, "opposite directions to those shown.\n", "List of pre-programmed"),
            std::string("\nYour latitude (deg. north)? \n") + kRejected +
                "\nYour latitude (deg. north)? 90.5\n" + kRejected +
                "\nYour latitude (deg. north)? 1E2\n" + kRejected +
                "\nYour latitude (deg. north)? 1E39\n" + kRejected +
                "\nYour latitude (deg. north)? 1,2\n"
                "Redo from start\n"
                "? -90\n"
                "\n"
                "Your longitude (deg. west)? abc\n"
                "\n");
  // One bell for each of the four rejections; "Redo from start" rings none.
  EXPECT_EQ(run.bells, 4u);
  // The bell is heard.
  EXPECT_TRUE(std::any_of(run.result.audio.begin(), run.result.audio.end(), [](int16_t s) { return s != 0; }));
  // Latitude -90 with longitude 0 (abc counts as 0): ANIK 1 lies below the horizon.
  EXPECT_NE(run.result.transcript.find("Satellite selected: ANIK 1\nSatellite invisible (below horizon)\n\n"
                                       "Another calculation"),
            std::string::npos);
}

// 90, 360 and -360 lie exactly on the limits. No bell means that none of them was rejected.
TEST(ZenikoDialogueTest, LimitsAreInclusive) {
  const auto run = RunZeniko({Key("n"), Key("n"), Line("90"), Line("360"), Key("Enter"), Line("-360"), Key("n")});
  EXPECT_EQ(run.bells, 0u);
  EXPECT_NE(run.result.transcript.find("Satellite's longitude ? -360\n\nNew satellites"), std::string::npos);
}

// A rejected satellite longitude brings back all the lines of kTypedSatellite, but not the list
// before them. Both the empty line and 361 ring the bell, and 104 is accepted.
TEST(ZenikoDialogueTest, AnEmptySatelliteLongitudeAsksTheWholeQuestionAgain) {
  const auto run = RunZeniko({Key("n"), Key("y"), Key("Enter"), Line(""), Line("361"), Line("104"), Key("n")});
  EXPECT_EQ(Between(run.result.transcript, kListAndHelp, "New satellites"),
            std::string(kTypedSatellite) + "\n" + kRejected + kTypedSatellite + "361\n" + kRejected +
                kTypedSatellite + "104\n\n");
  EXPECT_EQ(run.bells, 2u);
}

// Capitals count as their small letters and are echoed small: "N" shows as "n". The list ends at
// j, so k is the first letter without a row. Ignored keys leave no echo, or "(y/n) n" would not
// stand directly after its question.
TEST(ZenikoDialogueTest, KeysOutsideTheTableAndOtherAnswersAreIgnored) {
  const auto run = RunZeniko({Key("x"), Key("N"), Key("5"), Key("Y"), Key("k"), Key("z"), Key("1"), Key("Up"),
                              Key("A"), Key("q"), Key("N")});
  const std::string& t = run.result.transcript;
  EXPECT_NE(t.find("Do you want instructions? (y/n) n\n"), std::string::npos);
  EXPECT_NE(t.find("Keep these? (y/n) y\n"), std::string::npos);
  EXPECT_NE(t.find("Satellite selected: ANIK 1\n"), std::string::npos);
  EXPECT_NE(t.find("Another calculation? (y/n) n\n"), std::string::npos);
  EXPECT_EQ(run.result.exit_code, 0);
}

// The first script piece has no "idle" step, so its keys are sent without waiting for a question.
TEST(ZenikoDialogueTest, KeysPressedBeforeAQuestionAreDropped) {
  // The "y" typed while the program is still busy is discarded by the question.
  const auto run = RunZeniko({"type yy\n", Key("n"), Key("y"), Key("j"), Key("n")});
  // Had a "y" been kept, the echo here would be "y" and the instructions would follow.
  EXPECT_NE(run.result.transcript.find("Do you want instructions? (y/n) n\n"), std::string::npos);
  EXPECT_NE(run.result.transcript.find("Satellite selected: COMSTAR D1 & D2\n"), std::string::npos);
}

// A single "idle" covers two keys: "y" answers the question about the position, and "a" is left
// over for the list. Unlike the yes/no questions, the list must not empty the keyboard first. If
// it did, the next key, "n", would match no row and no satellite would be selected.
TEST(ZenikoDialogueTest, ALetterTypedAheadChoosesTheSatelliteAsTheListAppears) {
  // "a" is already waiting when the list is shown: it is not discarded.
  const auto run = RunZeniko({Key("n"), "idle\ntype ya\n", Key("n")});
  EXPECT_NE(run.result.transcript.find("Keep these? (y/n) y\n"), std::string::npos);
  EXPECT_NE(run.result.transcript.find("Satellite selected: ANIK 1\n"), std::string::npos);
}

// With only the end marker in the data, neither the list nor its help text is shown, so no Enter
// is needed before the longitude. Typing 104 gives the same bearing, 213.64, as ANIK 1 does.
TEST(ZenikoDialogueTest, ATableWithNoRowsGoesStraightToTheTypedLongitude) {
  static constexpr std::string_view kEmpty[] = {"ENDDATA"};
  const auto run = RunZeniko({Key("n"), Key("y"), Line("104"), Key("n")}, kEmpty);
  EXPECT_EQ(Between(run.result.transcript, "Keep these? (y/n) y\n\n", "New satellites"),
            std::string(kTypedSatellite) + "104\n\n");
  EXPECT_NE(run.result.transcript.find("Bearing is 213.64 degrees."), std::string::npos);
}

// The data alternates name and longitude up to ENDDATA. Two pairs give the letters a and b, and
// the outer spaces are gone both in the list and in the selected name.
TEST(ZenikoDialogueTest, TheTableIsReadFromItsListWithNamesTrimmed) {
  static constexpr std::string_view kData[] = {"  TEST SAT  ", "12.5", "B", "-3", "ENDDATA"};
  const auto run = RunZeniko({Key("n"), Key("y"), Key("a"), Key("n")}, kData);
  EXPECT_NE(run.result.transcript.find("a.  TEST SAT\nb.  B\n\nPress letter"), std::string::npos);
  EXPECT_NE(run.result.transcript.find("Satellite selected: TEST SAT\n"), std::string::npos);
}

// The 4 is typed without Enter, so Break arrives in the middle of a number. The program still ends
// with exit code 0.
TEST(ZenikoDialogueTest, CtrlBreakAtANumberEndsTheProgram) {
  const auto run = RunZeniko({Key("n"), Key("n"), "idle\ntype 4\nkey Break\n", Key("Space")});
  EXPECT_NE(run.result.transcript.find("*Break*"), std::string::npos);
  EXPECT_EQ(run.result.exit_code, 0);
}

}  // namespace
}  // namespace zeniko
