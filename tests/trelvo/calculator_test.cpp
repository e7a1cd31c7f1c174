// The calculator: its menu, the answer lines of its five formula types in single
// precision, and the arithmetic failures that end the program through the error report.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/trelvo/trelvo_run.h"

namespace trelvo::testing {
namespace {

const std::string kToCalculator = MoveKeys(kStartX, kStartY, 35, 65) + "key Space\n";

// Script lines that type each line and end it with Enter.
std::string Lines(const std::vector<std::string>& lines) {
  std::string script;
  for (const std::string& line : lines) script += (line.empty() ? "" : "type " + line + "\n") + "key Enter\n";
  return script;
}

// The last answer line of the transcript ("" when there is none).
std::string AnswerLine(const std::string& transcript) {
  const size_t at = transcript.rfind("The answer is");
  if (at == std::string::npos) return {};
  return transcript.substr(at, transcript.find('\n', at) - at);
}

struct AnswerCase {
  std::vector<std::string> lines;  // the menu choice, then the operands
  std::string answer;
};

TEST(Calculator, AnswerLinesAreTheNumberTextOfTheSinglePrecisionResult) {
  const std::vector<AnswerCase> cases = {
      {{"1", "5", "7", "-50000"}, "The answer is 12 ."},
      {{"1", "5", "-50000"}, "The answer is 5 ."},
      {{"1", "-50000", "3", "-50000"}, "The answer is-49997 ."},  // only the repeated prompt's sentinel ends
      {{"1", "5", "2", "-5E4"}, "The answer is 7 ."},             // the sentinel compared as a number
      {{"1", "1E8", "1", "-1E8", "-50000"}, "The answer is 0 ."},  // 1E8 + 1 is 1E8 in single precision
      {{"1", ".1", ".2", "-50000"}, "The answer is .3 ."},
      {{"1", "9999999", "2", "-50000"}, "The answer is 1E+07 ."},
      {{"2", "10", "3", "2", "-50000"}, "The answer is 5 ."},
      {{"2", "3", "5", "-50000"}, "The answer is-2 ."},
      {{"3", "6", "7"}, "The answer is 42 ."},
      {{" 3 ", "2.5", "4"}, "The answer is 10 ."},  // blanks around the menu line are dropped
      {{"3", "-1", "0"}, "The answer is 0 ."},       // a negative zero prints as zero
      {{"3", "12345678", "10"}, "The answer is 1.234568E+08 ."},
      {{"4", "7", "2"}, "The answer is  3.5 ."},  // the division's prefix has its own blank
      {{"4", "-1", "3"}, "The answer is -.3333333 ."},
      {{"4", "1", "8"}, "The answer is  .125 ."},
      {{"5", "2", "10"}, "The answer is 1024 ."},
      {{"5", "2", ".5"}, "The answer is 1.414214 ."},
      {{"5", "-2", "3"}, "The answer is-8 ."},
      {{"5", "10", "-2"}, "The answer is .01 ."},
  };
  for (const AnswerCase& c : cases) {
    const auto result = RunTrelvo(kToCalculator + Lines(c.lines));
    EXPECT_EQ(result.exit_code, kScriptUsedUp) << c.lines[0] << " " << c.answer << ": " << result.message;
    EXPECT_EQ(AnswerLine(result.transcript), c.answer) << c.lines[0] << " " << c.answer;
  }
}

TEST(Calculator, ShowsItsMenuAndThePromptsOfEachFormula) {
  const auto result = RunTrelvo(kToCalculator + Lines({"2", "10", "3", "-50000"}));
  const std::string expected =
      "Enter your formula type.\n1)  Addition\n2)  Subtraction\n3)  Multiplication\n4)  Division\n5)  Powers\n"
      "6)  Quit\n? 2\nEnter the number to be subtracted.\n? 10\n"
      "Enter the number to subtract.  Type -50000 for final answer.\n? 3\n"
      "Enter the number to subtract.  Type -50000 for final answer.\n? -50000\nThe answer is 7 .\n";
  EXPECT_EQ(result.transcript, expected);
  // The screen is mode 2's 640 x 200, the answer on the seventh row.
  EXPECT_EQ(result.last_frame.width, 640);
  EXPECT_EQ(result.last_frame.height, 200);
  EXPECT_EQ(TextRow(result.screen_text, 7), "The answer is 7 .");
}

TEST(Calculator, PromptsOfTheTwoOperandFormulas) {
  const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
      {"3", {"Enter first number.", "Enter second number."}},
      {"4", {"Enter number to be divided.", "Enter the divisor."}},
      {"5", {"Enter the number.", "What power is the number?"}},
  };
  for (const auto& [choice, prompts] : cases) {
    const auto result = RunTrelvo(kToCalculator + Lines({choice, "2", "3"}));
    EXPECT_EQ(TextRow(result.screen_text, 1), prompts[0]) << choice;
    EXPECT_EQ(TextRow(result.screen_text, 2), "? 2") << choice;
    EXPECT_EQ(TextRow(result.screen_text, 3), prompts[1]) << choice;
    EXPECT_EQ(TextRow(result.screen_text, 4), "? 3") << choice;
  }
}

TEST(Calculator, AMalformedNumberIsAskedForAgain) {
  const auto result = RunTrelvo(kToCalculator + Lines({"3", "abc", "6", "7"}));
  EXPECT_NE(result.transcript.find("? abc\nRedo from start\n? 6\n"), std::string::npos) << result.transcript;
  EXPECT_EQ(AnswerLine(result.transcript), "The answer is 42 .");
}

TEST(Calculator, AnUnknownMenuLinePrintsNothingAndTheMenuComesBackAfterAKey) {
  for (const std::string line : {"3.0", "x", "7", ""}) {
    const auto waiting = RunTrelvo(kToCalculator + Lines({line}));
    EXPECT_TRUE(waiting.transcript.ends_with("6)  Quit\n? " + line + "\n")) << line << ": " << waiting.transcript;
    const auto again = RunTrelvo(kToCalculator + Lines({line}) + "key x\n");
    EXPECT_TRUE(again.transcript.ends_with("6)  Quit\n? ")) << line;
    EXPECT_EQ(TextRow(again.screen_text, 1), "Enter your formula type.") << line;
  }
}

TEST(Calculator, AKeyAfterTheAnswerBringsTheMenuBack) {
  const auto result = RunTrelvo(kToCalculator + Lines({"3", "2", "3"}) + "key Space\n");
  EXPECT_EQ(TextRow(result.screen_text, 1), "Enter your formula type.");
  EXPECT_EQ(TextRow(result.screen_text, 8), "?");
}

TEST(Calculator, SixReturnsToTheDesktopAtOnce) {
  const auto result = RunTrelvo(kToCalculator + Lines({"6"}));
  ASSERT_EQ(result.exit_code, kScriptUsedUp) << result.message;
  // The desktop again, in mode 13 with the cursor on the CALCULATOR icon centre.
  EXPECT_EQ(result.last_frame.width, 320);
  EXPECT_EQ(result.screen_text.find_first_not_of('\n'), std::string::npos);
  EXPECT_EQ(PixelAt(result.last_frame, 30, 60), kLightGreen);
  // SPACE there opens it again.
  const auto again = RunTrelvo(kToCalculator + Lines({"6"}) + "key Space\n");
  EXPECT_EQ(TextRow(again.screen_text, 1), "Enter your formula type.");
}

struct FailureCase {
  std::vector<std::string> lines;
  std::string message;
};

TEST(Calculator, ArithmeticThatCannotBeDoneEndsTheProgramThroughTheErrorReport) {
  const std::vector<FailureCase> cases = {
      {{"4", "5", "0"}, "Division by zero"},
      {{"4", "0", "0"}, "Overflow"},
      {{"5", "-8", ".5"}, "Illegal function call"},
      {{"3", "1E20", "1E20"}, "Overflow"},
      {{"1", "3E38", "3E38"}, "Overflow"},  // the sum overflows at the head of the next pass
      {{"5", "10", "50"}, "Overflow"},
  };
  for (const FailureCase& c : cases) {
    const auto waiting = RunTrelvo(kToCalculator + Lines(c.lines));
    EXPECT_EQ(waiting.exit_code, kScriptUsedUp) << c.message;
    EXPECT_NE(waiting.transcript.find(c.message + " in module TRELVO at address "), std::string::npos)
        << c.message << ": " << waiting.transcript;
    EXPECT_TRUE(waiting.transcript.ends_with("Hit any key to return to system\n")) << c.message;
    EXPECT_EQ(AnswerLine(waiting.transcript), "") << c.message;
    const auto ended = RunTrelvo(kToCalculator + Lines(c.lines) + "key x\n");
    EXPECT_EQ(ended.exit_code, 0) << c.message;
  }
}

}  // namespace
}  // namespace trelvo::testing
