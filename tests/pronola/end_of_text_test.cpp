// The end of the text file: whatever is in progress there is spoken before the wave is made.

#include <gtest/gtest.h>

#include "standard_voice.h"

namespace pronola::testing {
namespace {

// A text and the clips its wave must contain, in spoken order; `what` names the case in failure
// messages.
struct EndCase {
  const char* what;
  const char* text;
  std::vector<std::string> clips;
};

// GoogleTest prints parameters through this operator, so a case is listed by its description.
std::ostream& operator<<(std::ostream& out, const EndCase& c) { return out << c.what; }


class EndOfText : public ::testing::TestWithParam<EndCase> {};

TEST_P(EndOfText, LastWordsAreSpoken) {
  const EndCase& c = GetParam();
  // A folder of its own for each case keeps output files from one run out of the next.
  VoiceFolder folder;
  AddStandardVoice(folder);
  folder.Write("TEXT.TXT", c.text);
  const auto result = folder.Run();
  EXPECT_EQ(result.exit_code, 0) << c.what << ": " << result.message;
  EXPECT_EQ(result.screen_text.find("Input past end of file"), std::string::npos) << c.what;
  // Compares the whole wave, so a missing, extra or misplaced clip fails.
  EXPECT_EQ(folder.Read("OUT.WAV"), ExpectedWave(folder, c.clips)) << c.what;
  EXPECT_FALSE(folder.ExistsAnyCase("TEMP.WAV")) << c.what;
}

// The cases end the text in the middle of different work: a plain word, a number that becomes
// several words (25 gives TWENTY, FIVE), a substitution (README gives READ, ME), or a contraction
// made of single sounds. The empty text must still end with exit code 0 and a wave without clips.
const EndCase kEndCases[] = {
    {"carriage return and line feed", "Hello world\r\n", Concat({kHello, kWorld})},
    {"nothing after the last word", "Hello world", Concat({kHello, kWorld})},
    {"a lone line feed", "Hello world\n", Concat({kHello, kWorld})},
    {"a mark as the last character", "Hello world.", Concat({kHello, kWorld})},
    {"a number as the last characters", "I have 25", Concat({kI, kHave, kTwenty, kFive})},
    {"a number and a full stop at the end", "I have 5.", Concat({kI, kHave, kFive})},
    {"only a number", "5", kFive},
    {"a number and a line feed", "I have 25\n", Concat({kI, kHave, kTwenty, kFive})},
    {"a substituted word at the end", "README", Concat({kRead, kMe})},
    {"a key word and a number at the end", "README2", Concat({kRead, kMe, kTwo})},
    {"an empty text", "", {}},
    {"a contraction at the end", "don't", {"D", "1AA", "N", "T"}},
};

INSTANTIATE_TEST_SUITE_P(Texts, EndOfText, ::testing::ValuesIn(kEndCases));

TEST(EndOfText, NumberAtTheEndLeavesItsWordsInTheReinjectionFile) {
  VoiceFolder folder;
  AddStandardVoice(folder);
  folder.Write("TEXT.TXT", "25");
  const auto result = folder.Run();
  EXPECT_EQ(result.exit_code, 0) << result.message;
  // A space follows each number word, the last one included, before the line end.
  EXPECT_EQ(folder.Read("TEMP2.TXT"), "TWENTY FIVE \r\n");
  const auto rows = TextRows(result.screen_text);
  // Stops the test here if there are too few rows, because the checks below index rows 2 and 3.
  ASSERT_GE(rows.size(), 4u);
  EXPECT_EQ(rows[2], "25");
  EXPECT_EQ(rows[3], "Creating wave ... DONE");
}

}  // namespace
}  // namespace pronola::testing
