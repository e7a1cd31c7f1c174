// Dravo, the command prompt: its built-in commands and the lines it hands to the DOS
// command interpreter.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "tests/trelvo/trelvo_run.h"

namespace trelvo::testing {
namespace {

// These tests open the prompt from the desktop, type lines at it and compare the transcript, which
// holds the title, each prompt with the echoed line, and the answer. Some lines are answered by
// Dravo itself; the rest go to the command interpreter, which works on real files in a folder that
// the fixture supplies as drive C. Lines turns the commands into key steps, and Run starts the
// program afresh with that folder and an optional environment. Both programs can show the same
// C:\> prompt, so the order of the answers tells which one was listening.
const std::string kToPrompt = MoveKeys(kStartX, kStartY, 155, 125) + "key Space\n";
const std::string kTitle = "Dravo\n\n";

// An empty string becomes a bare Enter with no type step before it: {"", "exit"} gives "key
// Enter\ntype exit\nkey Enter\n".
std::string Lines(const std::vector<std::string>& lines) {
  std::string script;
  for (const std::string& line : lines) script += (line.empty() ? "" : "type " + line + "\n") + "key Enter\n";
  return script;
}

// The colours of the lit pixels of a text row of mode 12 (16 pixels tall).
std::set<int> RowColours(const platform::Frame& frame, int row) { return LitColoursOfTextRow(frame, row, 16); }

// A drive of its own for each test, with the files the test puts there.
class ShellPrompt : public ::testing::Test {
 protected:
  void Write(const std::string& name, const std::string& bytes) { drive_.WriteFile(name, bytes); }
  bool Exists(const std::string& name) const { return drive_.Exists(name); }

  // The program starts anew on each call, but the drive folder belongs to the fixture, so files
  // that one run changes stay changed for a later run in the same test.
  platform::host::RunResult Run(const std::string& script, std::vector<std::string> environment = {}) {
    RunSettings settings;
    settings.drive = drive_.path().string();
    settings.environment = std::move(environment);
    return RunTrelvo(script, settings);
  }

  test_support::TempFolder drive_{"trelvo_prompt"};
};

struct BuiltInCase {
  std::string line;
  std::string answer;  // what follows the typed line, up to the next prompt
};

TEST_F(ShellPrompt, StartsWithItsTitleInWhiteAndTheDrivePromptInGrey) {
  const auto result = Run(kToPrompt);
  ASSERT_EQ(result.exit_code, kScriptUsedUp) << result.message;
  EXPECT_EQ(result.transcript, kTitle + "C:\\>");
  EXPECT_EQ(result.last_frame.width, 640);
  EXPECT_EQ(result.last_frame.height, 480);
  EXPECT_EQ(RowColours(result.last_frame, 1), std::set<int>{kWhite});
  // The title takes row 1 and its second newline leaves row 2 blank, which puts the first prompt
  // on row 3.
  EXPECT_EQ(RowColours(result.last_frame, 3), std::set<int>{kLightGrey});
}

TEST_F(ShellPrompt, BuiltInCommandsAnswerThemselves) {
  const std::vector<BuiltInCase> cases = {
      {"a:", "A:\\>"},
      {"A:", "A:\\>"},
      {"c:", "C:\\>"},
      {"C:", "C:\\>"},
      {"help",
       "Dravo is amazingly easy, it's basically DOS.\nType 'reference' to get all the extra commands.\n"
       "That's all you really need to know.\nC:\\>"},
      {"  help  ",
       "Dravo is amazingly easy, it's basically DOS.\nType 'reference' to get all the extra commands.\n"
       "That's all you really need to know.\nC:\\>"},
      {"reference",
       "Reference Thing:\n\nhelp             - the help screen\nreference        - this screen\n"
       "color 1         - changes text color (numbers 1-15 can be used)\n"
       "quit             - leave Dravo and go to main menu\nC:\\>"},
      {"color 12", "C:\\>"},
  };
  for (const BuiltInCase& c : cases) {
    const auto result = Run(kToPrompt + Lines({c.line}));
    ASSERT_EQ(result.exit_code, kScriptUsedUp) << c.line << ": " << result.message;
    // The echo keeps the line exactly as typed, outer blanks included, although "  help  " gets
    // the same answer as "help".
    EXPECT_EQ(result.transcript, kTitle + "C:\\>" + c.line + "\n" + c.answer) << c.line;
  }
}

TEST_F(ShellPrompt, TheDriveLetterIsOnlyThePromptsText) {
  Write("NOTES.TXT", "notes\r\n");
  const auto result = Run(kToPrompt + Lines({"a:", "DIR", "c:"}));
  EXPECT_NE(result.transcript.find("A:\\>DIR\n"), std::string::npos) << result.transcript;
  // DIR is typed after A:\> and still lists C, so the letter changes the prompt and not the drive
  // that commands work on.
  EXPECT_NE(result.transcript.find(" Directory of C:\\\n"), std::string::npos) << result.transcript;
  EXPECT_NE(result.transcript.find("NOTES    TXT"), std::string::npos) << result.transcript;
  EXPECT_TRUE(result.transcript.ends_with("A:\\>c:\nC:\\>")) << result.transcript;
}

TEST_F(ShellPrompt, EachColourCommandColoursThePromptsAndEchoThatFollow) {
  for (int colour = kBlue; colour <= kWhite; ++colour) {
    const std::string line = "color " + std::to_string(colour);
    // The final x is typed without Enter, so row 4 holds the new prompt and an echoed character,
    // both in the new colour. Row 3 was printed before the command took effect and stays grey.
    const auto result = Run(kToPrompt + Lines({line}) + "type x\n");
    ASSERT_EQ(result.exit_code, kScriptUsedUp) << line;
    EXPECT_EQ(RowColours(result.last_frame, 3), std::set<int>{kLightGrey}) << line;  // typed before the change
    EXPECT_EQ(RowColours(result.last_frame, 4), std::set<int>{colour}) << line;
  }
}

TEST_F(ShellPrompt, OtherSpellingsOfTheBuiltInWordsGoToTheInterpreter) {
  // The built-in words are matched as exact text and not parsed: capitals, a leading zero or a
  // second blank make a line foreign, as do the numbers 0 and 16 just outside the range 1 to 15.
  for (const std::string line : {"QUIT", "Help", "REFERENCE", "color 0", "color 16", "color 01", "color  1", "b:"}) {
    const auto result = Run(kToPrompt + Lines({line}), {"COMSPEC=C:\\COMMAND.COM"});
    ASSERT_EQ(result.exit_code, kScriptUsedUp) << line << ": " << result.message;
    // The interpreter takes b: as a change to a drive that is not there, hence the different
    // message.
    const std::string answer = line == "b:" ? "Invalid drive specification\n" : "Bad command or file name\n";
    EXPECT_EQ(result.transcript, kTitle + "C:\\>" + line + "\n" + answer + "C:\\>") << line;
  }
}

TEST_F(ShellPrompt, QuitReturnsToTheDesktopAndTheNextVisitStartsAfresh) {
  const auto back = Run(kToPrompt + Lines({"a:", "color 14", "quit"}));
  ASSERT_EQ(back.exit_code, kScriptUsedUp) << back.message;
  EXPECT_EQ(back.last_frame.width, 320);
  EXPECT_EQ(PixelAt(back.last_frame, 150, 120), kLightGreen);  // the prompt icon's box
  // No moves are needed before this Space, because the cursor is still on the prompt's icon after
  // quit.
  const auto again = Run(kToPrompt + Lines({"a:", "color 14", "quit"}) + "key Space\n");
  // The first visit ended with the letter A and colour 14; the second opens with C and, as checked
  // next, grey, so neither setting outlives a visit.
  EXPECT_TRUE(again.transcript.ends_with("A:\\>quit\n" + kTitle + "C:\\>")) << again.transcript;
  EXPECT_EQ(RowColours(again.last_frame, 3), std::set<int>{kLightGrey});
}

TEST_F(ShellPrompt, DelOfAFileRemovesItFromTheDrive) {
  Write("OLD.TXT", "old");
  Write("KEEP.TXT", "keep");
  const auto result = Run(kToPrompt + Lines({"DEL OLD.TXT", "DEL OLD.TXT"}));
  EXPECT_FALSE(Exists("OLD.TXT"));
  EXPECT_TRUE(Exists("KEEP.TXT"));
  // A successful DEL prints nothing. The second one, for the same file, has to fail, which shows
  // that the first did its work.
  EXPECT_EQ(result.transcript, kTitle + "C:\\>DEL OLD.TXT\nC:\\>DEL OLD.TXT\nFile not found\nC:\\>");
}

TEST_F(ShellPrompt, ABadCommandIsTheInterpretersBusiness) {
  const auto result = Run(kToPrompt + Lines({"frobnicate now"}));
  EXPECT_EQ(result.transcript, kTitle + "C:\\>frobnicate now\nBad command or file name\nC:\\>");
}

TEST_F(ShellPrompt, ALineOf124CharactersRunsAndOneOf125EndsTheProgram) {
  // "ECHO " is 5 characters, and 5 + 119 = 124, the longest line that runs; the x added below
  // makes it 125.
  const std::string longest = "ECHO " + std::string(119, 'x');
  const auto fits = Run(kToPrompt + Lines({longest}));
  EXPECT_TRUE(fits.transcript.ends_with(longest + "\n" + std::string(119, 'x') + "\nC:\\>")) << fits.transcript;

  const auto too_long = Run(kToPrompt + Lines({longest + "x"}));
  // The error message waits for a key and the script has none left, so this run ends with the
  // script used up. The last run below supplies the key, and the program then ends with 0.
  EXPECT_EQ(too_long.exit_code, kScriptUsedUp);
  EXPECT_NE(too_long.transcript.find("Illegal function call in module TRELVO at address "), std::string::npos)
      << too_long.transcript;
  EXPECT_TRUE(too_long.transcript.ends_with("Hit any key to return to system\n"));
  EXPECT_EQ(Run(kToPrompt + Lines({longest + "x"}) + "key x\n").exit_code, 0);
}

TEST_F(ShellPrompt, AnEmptyLineStartsTheInterpreterUntilExit) {
  // The bare Enter starts the interpreter, which shows its own C:\> and runs "echo inside". After
  // exit the next C:\> is Dravo's again, proved by help getting Dravo's answer.
  const auto result = Run(kToPrompt + Lines({"", "echo inside", "exit", "help"}));
  EXPECT_EQ(result.transcript, kTitle + "C:\\>\nC:\\>echo inside\ninside\n\nC:\\>exit\nC:\\>help\n"
                                        "Dravo is amazingly easy, it's basically DOS.\n"
                                        "Type 'reference' to get all the extra commands.\n"
                                        "That's all you really need to know.\nC:\\>")
      << result.transcript;
}

TEST_F(ShellPrompt, CtrlBreakAtTheInterpretersPromptCancelsItsLineAndDravoGoesOn) {
  // The typed dir gets no Enter before Break, so no listing appears and its line shows as ^C
  // alone. The interpreter then prompts again, and exit leads back to a Dravo that still answers
  // help.
  const auto result = Run(kToPrompt + Lines({""}) + "idle\ntype dir\nidle\nkey Break\nidle\n" + Lines({"exit", "help"}));
  EXPECT_EQ(result.exit_code, kScriptUsedUp) << result.message;
  EXPECT_EQ(result.transcript, kTitle + "C:\\>\nC:\\>^C\nC:\\>exit\nC:\\>help\n"
                                        "Dravo is amazingly easy, it's basically DOS.\n"
                                        "Type 'reference' to get all the extra commands.\n"
                                        "That's all you really need to know.\nC:\\>")
      << result.transcript;
}

TEST_F(ShellPrompt, ALineWithACommaIsRedoneFromStart) {
  const auto result = Run(kToPrompt + Lines({"echo a,b"}));
  // A comma parts a BASIC input line into two values where one is wanted, so the line is refused
  // before it reaches the interpreter: no "a,b" is echoed back, and a new prompt follows.
  EXPECT_EQ(result.transcript, kTitle + "C:\\>echo a,b\nRedo from start\nC:\\>");
}

TEST_F(ShellPrompt, AnInterpreterThatCannotBeStartedEndsTheProgram) {
  // COMSPEC names a file that the test never puts on the drive. The failure surfaces as the same
  // runtime error that an overlong line causes, not as a message with a new prompt.
  const auto result = Run(kToPrompt + Lines({"DIR"}), {"COMSPEC=C:\\NOWHERE\\SHELL.EXE"});
  EXPECT_NE(result.transcript.find("Illegal function call in module TRELVO"), std::string::npos) << result.transcript;
}

}  // namespace
}  // namespace trelvo::testing
