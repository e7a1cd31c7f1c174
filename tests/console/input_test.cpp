/*
 * Feeds typed lines to the console's input calls and checks both the values returned and the
 * dialogue recorded. Typed turns the answers into a key script, RunConsole plays it while the body
 * asks for input, and the results leave the body through captured references. Field splitting,
 * number ranges and the repeated question are covered by one table; the later tests cover prompts,
 * whole-line input and the calls for single kinds.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console_run.h"
#include "platform/console/console.h"

namespace platform {
namespace {

using testing::RunConsole;

// Types each line followed by Enter.
std::string Typed(const std::vector<std::string>& lines) {
  std::string script;
  // An empty answer adds no type command, only Enter, so {"", "5"} becomes "key Enter", "type 5",
  // "key Enter".
  for (const auto& line : lines) script += (line.empty() ? "" : "type " + line + "\n") + "key Enter\n";
  return script;
}

// One dialogue: the typed lines hold an answer for each attempt, so a case with a rejected line
// needs a further, acceptable one to finish.
struct FieldCase {
  const char* what;
  std::vector<FieldKind> kinds;
  std::vector<std::string> typed;
  // One value for each entry of kinds, in the same order and in that kind's own type, such as
  // int16_t for kInteger and float for kSingle.
  std::vector<FieldValue> values;
  const char* transcript;
};

TEST(InputTest, FieldsAreTakenApartAndMalformedLinesAreAskedAgain) {
  using K = FieldKind;
  // A line is accepted or refused as a whole. With two number fields, "1,2,3" is refused although
  // its first two parts are good, and the values come from the next line, "4,5". Emptiness is no
  // error: ",," gives 0, an empty text and 0, and a wholly empty line fills all its fields the
  // same way, whereas "1" alone for two fields is too few.
  const FieldCase cases[] = {
      {"a number", {K::kSingle}, {"43.65"}, {43.65f}, "? 43.65\n"},
      {"blanks around a number", {K::kSingle}, {"   5  "}, {5.0f}, "?    5  \n"},
      {"an empty number is 0", {K::kSingle}, {""}, {0.0f}, "? \n"},
      {"exponent form", {K::kSingle}, {"-5E4"}, {-50000.0f}, "? -5E4\n"},
      {"a D exponent", {K::kDouble}, {"1.5D300"}, {1.5e300}, "? 1.5D300\n"},
      {"hexadecimal", {K::kInteger}, {"&H1F"}, {int16_t{31}}, "? &H1F\n"},
      {"&HFFFF into an integer is -1", {K::kInteger}, {"&HFFFF"}, {int16_t{-1}}, "? &HFFFF\n"},
      {"an integer field rounds a half to even", {K::kInteger}, {"2.5"}, {int16_t{2}}, "? 2.5\n"},
      {"an integer beyond its range", {K::kInteger}, {"40000", "-32768"}, {int16_t{-32768}},
       "? 40000\nRedo from start\n? -32768\n"},
      {"a long", {K::kLong}, {"70000"}, {int32_t{70000}}, "? 70000\n"},
      {"&HFFFFFFFF into a long", {K::kLong}, {"&HFFFFFFFF"}, {int32_t{-1}}, "? &HFFFFFFFF\n"},
      {"a single beyond its range", {K::kSingle}, {"1E39", "1E38"}, {1e38f}, "? 1E39\nRedo from start\n? 1E38\n"},
      {"a malformed number", {K::kSingle}, {"abc", "5"}, {5.0f}, "? abc\nRedo from start\n? 5\n"},
      {"blanks inside a number", {K::kSingle}, {"1 2", "12"}, {12.0f}, "? 1 2\nRedo from start\n? 12\n"},
      {"a comma too many for a number", {K::kSingle}, {"1,2", "3"}, {3.0f}, "? 1,2\nRedo from start\n? 3\n"},
      {"a quoted number", {K::kSingle}, {"\"5\"", "5"}, {5.0f}, "? \"5\"\nRedo from start\n? 5\n"},
      {"a text loses its blanks", {K::kText}, {"  Bob  "}, {std::string("Bob")}, "?   Bob  \n"},
      {"a quoted text keeps them", {K::kText}, {"\"  a, b \""}, {std::string("  a, b ")}, "? \"  a, b \"\n"},
      {"blanks around quotes", {K::kText}, {"  \"x\"  "}, {std::string("x")}, "?   \"x\"  \n"},
      {"an unclosed quote takes the rest", {K::kText}, {"\"ab, c"}, {std::string("ab, c")}, "? \"ab, c\n"},
      {"text after the closing quote", {K::kText}, {"\"ab\"c", "d"}, {std::string("d")},
       "? \"ab\"c\nRedo from start\n? d\n"},
      {"a comma in a text", {K::kText}, {"a,b", "ab"}, {std::string("ab")}, "? a,b\nRedo from start\n? ab\n"},
      {"quotes inside a text stay", {K::kText}, {"say \"hi\""}, {std::string("say \"hi\"")}, "? say \"hi\"\n"},
      {"an empty text", {K::kText}, {""}, {std::string()}, "? \n"},
      {"several fields", {K::kSingle, K::kText, K::kInteger}, {"1.5, hi there ,3"},
       {1.5f, std::string("hi there"), int16_t{3}}, "? 1.5, hi there ,3\n"},
      {"empty fields between commas", {K::kSingle, K::kText, K::kSingle}, {",,"}, {0.0f, std::string(), 0.0f},
       "? ,,\n"},
      {"an empty line fills every field", {K::kSingle, K::kText}, {""}, {0.0f, std::string()}, "? \n"},
      {"too few fields", {K::kSingle, K::kSingle}, {"1", "1,2"}, {1.0f, 2.0f}, "? 1\nRedo from start\n? 1,2\n"},
      {"too many fields", {K::kSingle, K::kSingle}, {"1,2,3", "4,5"}, {4.0f, 5.0f},
       "? 1,2,3\nRedo from start\n? 4,5\n"},
      {"a quoted text among fields", {K::kText, K::kSingle}, {"\"a,b\", 7"}, {std::string("a,b"), 7.0f},
       "? \"a,b\", 7\n"},
  };
  for (const auto& c : cases) {
    std::vector<FieldValue> values;
    const host::RunResult r = RunConsole(Typed(c.typed), [&](Machine& m) {
      // The empty prompt with the question mark switched on leaves just "? " before each attempt,
      // which is why the expected transcripts start that way.
      values = m.console().Input("", true, c.kinds);
    });
    EXPECT_EQ(values, c.values) << c.what;
    // The transcript keeps the answer as typed, with blanks and quotes, even where the value has
    // lost them.
    EXPECT_EQ(r.transcript, c.transcript) << c.what;
  }
}

TEST(InputTest, ThePromptComesBeforeTheQuestionMarkAndAgainAfterRedo) {
  float value = 0;
  const host::RunResult r = RunConsole(Typed({"x", "2"}), [&](Machine& m) {
    value = m.console().InputSingle("Your latitude (deg. north)");
  });
  EXPECT_EQ(value, 2.0f);
  EXPECT_EQ(r.transcript, "Your latitude (deg. north)? x\nRedo from start\nYour latitude (deg. north)? 2\n");
  // The screen text is cut at the first empty row, which drops the unused rows below the dialogue
  // and also the line end after the last answer.
  EXPECT_EQ(r.screen_text.substr(0, r.screen_text.find("\n\n")),
            "Your latitude (deg. north)? x\nRedo from start\nYour latitude (deg. north)? 2");
}

TEST(InputTest, AnInputMayAskForNoQuestionMark) {
  std::string line;
  // Passing false drops only the question mark; the text is still read as a field, so the blanks
  // around "help" disappear from the value but stay in the transcript.
  const host::RunResult r = RunConsole(Typed({"  help  "}), [&](Machine& m) { line = m.console().InputText("C:\\>", false); });
  EXPECT_EQ(line, "help");
  EXPECT_EQ(r.transcript, "C:\\>  help  \n");
}

TEST(InputTest, WholeLineInputTakesTheLineAsTyped) {
  std::string line;
  // Whole-line input splits nothing: the comma, the quotes and the outer blanks are all part of
  // the value, and no question mark follows the prompt.
  const host::RunResult r = RunConsole(Typed({" a, \"b\"  "}), [&](Machine& m) { line = m.console().LineInput("Enter BMP >"); });
  EXPECT_EQ(line, " a, \"b\"  ");
  EXPECT_EQ(r.transcript, "Enter BMP > a, \"b\"  \n");
}

TEST(InputTest, EachKindHasItsOwnCall) {
  int16_t i = 0;
  int32_t l = 0;
  double d = 0;
  std::string t;
  // The order of the calls must match the order of the answers, as each call takes the next typed
  // line.
  RunConsole(Typed({"-7", "100000", ".1", "\"q\""}), [&](Machine& m) {
    i = m.console().InputInteger("");
    l = m.console().InputLong("");
    d = m.console().InputDouble("");
    t = m.console().InputText("");
  });
  EXPECT_EQ(i, -7);
  EXPECT_EQ(l, 100000);
  // Exact equality holds only if the digits are converted straight to a double; a detour through a
  // float would give a slightly different number.
  EXPECT_EQ(d, 0.1);
  EXPECT_EQ(t, "q");
}

TEST(InputTest, ThePrintedLinesFollowTheInput) {
  const host::RunResult r = RunConsole(Typed({"5"}), [&](Machine& m) {
    m.console().PrintLine("Enter a number.");
    m.console().InputSingle("");
    m.console().PrintLine("done");
  });
  EXPECT_EQ(r.transcript, "Enter a number.\n? 5\ndone\n");
}

}  // namespace
}  // namespace platform
