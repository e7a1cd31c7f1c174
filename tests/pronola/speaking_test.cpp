// The converter's main road and the word rules, end to end on the headless machine.

#include <gtest/gtest.h>

#include <set>

#include "standard_voice.h"

namespace pronola::testing {
namespace {

// Follows one text through the whole converter: the words become clips in OUT.WAV, the text is
// echoed below the title, and TEMP.WAV is gone after a finished run. The wave is compared as a
// whole, so a clip in the wrong place or with a wrong used part fails.
TEST(Speaking, HelloWorldIsSpokenAndShown) {
  VoiceFolder folder;
  AddStandardVoice(folder);
  folder.Write("TEXT.TXT", "Hello, world.\r\n");
  const auto result = folder.Run();
  EXPECT_EQ(result.exit_code, 0) << result.message;
  EXPECT_EQ(folder.Read("OUT.WAV"), ExpectedWave(folder, Concat({kHello, kWorld})));
  EXPECT_FALSE(folder.ExistsAnyCase("TEMP.WAV"));
  const auto rows = TextRows(result.screen_text);
  // ASSERT stops the test here when rows are missing, because the lines below index them.
  ASSERT_GE(rows.size(), 5u);
  EXPECT_EQ(rows[0].substr(0, 10), " ZELT 1.00");
  EXPECT_EQ(rows[1], "");
  EXPECT_EQ(rows[2], "Hello, world.");
  EXPECT_EQ(rows[3], "");
  EXPECT_EQ(rows[4], "Creating wave ... DONE");
}

TEST(Speaking, TitleLineFillsOneRowWhiteOnBlue) {
  VoiceFolder folder;
  AddStandardVoice(folder);
  folder.Write("TEXT.TXT", "Hello\r\n");
  const auto result = folder.Run();
  EXPECT_EQ(result.exit_code, 0) << result.message;
  // The title is exactly 80 characters: the transcript shows it whole before its line end.
  const std::string transcript = result.transcript;
  // The position of the first line feed equals the number of characters before it, so 80 leaves no
  // room for a carriage return or an extra blank.
  const size_t end = transcript.find('\n');
  ASSERT_NE(end, std::string::npos);
  EXPECT_EQ(end, 80u);
  EXPECT_EQ(transcript.substr(0, 10), " ZELT 1.00");
}

// The colour indices found in the pixels of one text row of the frame.
std::set<int> RowColours(const platform::Frame& frame, int row, int rows) {
  // Rows count from 1 here, while TextRows is indexed from 0: the title is row 1 in the frame and
  // rows[0] in the text. The height of a text row follows from the frame, so a frame 400 pixels
  // high with 25 rows gives 16 pixels each.
  return test_support::ColoursOfTextRow(frame, row, frame.height / rows);
}

TEST(Speaking, TitleIsWhiteOnBlueAndTheTextGreyOnBlack) {
  VoiceFolder folder;
  AddStandardVoice(folder);
  folder.Write("TEXT.TXT", "Hello, world.\r\n");
  const auto result = folder.Run();
  EXPECT_EQ(result.exit_code, 0) << result.message;
  ASSERT_GT(result.last_frame.height, 0);
  namespace colour = platform::colour;
  // The sets must be equal: both colours have to occur and no third one may. The all-black row 2
  // shows that the title's blue ends with its own row.
  EXPECT_EQ(RowColours(result.last_frame, 1, 25), (std::set<int>{colour::kBlue, colour::kWhite}));
  EXPECT_EQ(RowColours(result.last_frame, 2, 25), (std::set<int>{colour::kBlack}));
  EXPECT_EQ(RowColours(result.last_frame, 3, 25), (std::set<int>{colour::kBlack, colour::kLightGrey}));
}

// The words for a number pass through TEMP2.TXT, which remains after the run and can be read here.
// The screen keeps the digits 25, while the clips are those of TWENTY and FIVE.
TEST(Speaking, NumberIsSpokenInWordsThatAreNotShown) {
  VoiceFolder folder;
  AddStandardVoice(folder);
  folder.Write("TEXT.TXT", "I have 25 apples\r\n");
  const auto result = folder.Run();
  EXPECT_EQ(result.exit_code, 0) << result.message;
  EXPECT_EQ(folder.Read("OUT.WAV"), ExpectedWave(folder, Concat({kI, kHave, kTwenty, kFive, kApples})));
  EXPECT_EQ(folder.Read("TEMP2.TXT"), "TWENTY FIVE \r\n");
  EXPECT_FALSE(folder.ExistsAnyCase("TEMP.WAV"));
  const auto rows = TextRows(result.screen_text);
  ASSERT_GE(rows.size(), 5u);
  EXPECT_EQ(rows[2], "I have 25 apples");
  EXPECT_EQ(rows[4], "Creating wave ... DONE");
}

// A hidden line feed still separates words: the screen joins the last two as applesHello, yet the
// wave holds the clips of APPLES and HELLO. Only the line feed that ends 25 moves the text to a
// new row.
TEST(Speaking, ALineFeedThatEndsANumberStartsANewRow) {
  VoiceFolder folder;
  AddStandardVoice(folder);
  // The number's last character is shown, line feed included; other line feeds are not.
  folder.Write("TEXT.TXT", "I have 25\napples\nHello\r\n");
  const auto result = folder.Run();
  EXPECT_EQ(result.exit_code, 0) << result.message;
  EXPECT_EQ(folder.Read("OUT.WAV"), ExpectedWave(folder, Concat({kI, kHave, kTwenty, kFive, kApples, kHello})));
  const auto rows = TextRows(result.screen_text);
  ASSERT_GE(rows.size(), 6u);
  EXPECT_EQ(rows[2], "I have 25");
  EXPECT_EQ(rows[3], "applesHello");
  EXPECT_EQ(rows[4], "");
  EXPECT_EQ(rows[5], "Creating wave ... DONE");
}

struct SpokenCase {
  const char* what;
  const char* text;
  // An empty list stands for a wave with a header and no samples.
  std::vector<std::string> clips;
  const char* reinjected;  // TEMP2.TXT afterwards, nullptr when it is not made
};

// GoogleTest prints a parameter through this operator, so a failing case shows its description
// instead of the raw bytes of the struct. It has to stay in the namespace of SpokenCase to be
// found.
std::ostream& operator<<(std::ostream& out, const SpokenCase& c) { return out << c.what; }


class SpokenWords : public ::testing::TestWithParam<SpokenCase> {};

TEST_P(SpokenWords, OutputHoldsTheClipsInOrder) {
  const SpokenCase& c = GetParam();
  VoiceFolder folder;
  AddStandardVoice(folder);
  folder.Write("TEXT.TXT", c.text);
  const auto result = folder.Run();
  EXPECT_EQ(result.exit_code, 0) << result.message;
  EXPECT_EQ(folder.Read("OUT.WAV"), ExpectedWave(folder, c.clips)) << c.what;
  // Absence needs its own check, because Read gives an empty string for a missing file and an
  // empty one alike.
  if (c.reinjected != nullptr) {
    EXPECT_EQ(folder.Read("TEMP2.TXT"), c.reinjected) << c.what;
  } else {
    EXPECT_FALSE(folder.ExistsAnyCase("TEMP2.TXT")) << c.what;
  }
  EXPECT_FALSE(folder.ExistsAnyCase("TEMP.WAV")) << c.what;
}

// The clips follow from the entries in AddStandardVoice. In don't, DON gives D 1AA N and the entry
// T IY1 adds only its first group, T. For John's, the entry S EH1 S lends its stress 1 to the S
// sound: 1S. The text ca takes the line of CAB, which stands before CAT in the same file. After
// dog' the word qqq has no entry, so the mark reaches cat and only K is spoken. In 5th the t goes
// in front of FIVE, and TFIVE has an entry for this case.
const SpokenCase kSpokenCases[] = {
    {"contraction speaks DON, then the first group of T", "don't\r\n", {"D", "1AA", "N", "T"}, nullptr},
    {"'s speaks the S sound with the stress of the entry's first group", "John's\r\n",
     {"JH", "1AA", "N", "1S"}, nullptr},
    {"a substituted word is spelled through the one-letter files", "Zelt\r\n",
     {"Z", "1IY", "1IY", "1EH", "L", "T", "1IY"}, "Z E L T\r\n"},
    {"a substituted word speaks its replacement", "README\r\n", Concat({kRead, kMe}), "READ ME\r\n"},
    {"the lookup compares only the word's length", "ca\r\n", {"K", "1AE", "B"}, nullptr},
    {"lower and upper case are the same word", "zoo ZOO\r\n", {"Z", "1UW", "Z", "1UW"}, nullptr},
    {"the apostrophe mark waits for the next word with an entry", "dog' qqq, cat\r\n",
     {"D", "1AO", "G", "K"}, nullptr},
    {"lone marks are skipped", ", . Hello ! world ?\r\n", Concat({kHello, kWorld}), nullptr},
    {"a full stop after a digit belongs to the number", "I have 5.\r\n", Concat({kI, kHave, kFive}), "FIVE \r\n"},
    {"the character that ends a number joins the generated words", "5th \r\n", {"T", "F", "1AY", "V"},
     "FIVE \r\n"},
    {"a key word followed by a number speaks the replacement, then the number", "README2 \r\n",
     Concat({kRead, kMe, kTwo}), "READ ME\r\nTWO \r\n"},
    {"ignored characters do not split a word", "hel_lo wor[ld\r\n", Concat({kHello, kWorld}), nullptr},
    {"words without an entry are skipped silently", "qqq hello xyzzy\r\n", kHello, nullptr},
    {"a text in which no word is spoken gives an empty wave", "qqq\r\n", {}, nullptr},
};

INSTANTIATE_TEST_SUITE_P(Quirks, SpokenWords, ::testing::ValuesIn(kSpokenCases));

// The dictionary is asked before the table of replacements: with an entry for TTS the word is
// spoken directly, and the absence of TEMP2.TXT shows that no replacement was generated.
TEST(Speaking, ADictionaryWordThatIsAlsoAKeyIsSpokenFromTheDictionary) {
  VoiceFolder folder;
  AddStandardVoice(folder);
  folder.AddEntries({"TTS  T IY1"});
  folder.Write("TEXT.TXT", "tts\r\n");
  const auto result = folder.Run();
  EXPECT_EQ(result.exit_code, 0) << result.message;
  EXPECT_EQ(folder.Read("OUT.WAV"), ExpectedWave(folder, {"T", "1IY"}));
  EXPECT_FALSE(folder.ExistsAnyCase("TEMP2.TXT"));
}

// The file written here replaces the one AddStandardVoice filled, so HELLO can only be found by
// passing HEN and accepting a line that stops at the end of the file.
TEST(Speaking, AWordOnTheLastLineOfItsFileIsFound) {
  VoiceFolder folder;
  AddStandardVoice(folder);
  // HELLO's file gets lines before it; the file's last line has no line end.
  folder.Write("DICT/H/E.DAT", "HEN  HH EH1 N\r\nHELLO  HH AH0 L OW1");
  folder.Write("TEXT.TXT", "hello\r\n");
  const auto result = folder.Run();
  EXPECT_EQ(result.exit_code, 0) << result.message;
  EXPECT_EQ(folder.Read("OUT.WAV"), ExpectedWave(folder, kHello));
}

// The three groups of ODD cover a recording with no samples (1AA), one with no file (QX) and a
// normal one (D). Neither of the first two stops the run.
TEST(Speaking, MissingOrHeaderOnlyRecordingsAddNothing) {
  VoiceFolder folder;
  AddStandardVoice(folder);
  folder.AddEntries({"ODD  AA1 QX D"});
  // Write leaves the samples that AddClip remembered for 1AA untouched, so ExpectedWave must not
  // be given that name here.
  folder.Write("WAVE/1AA.WAV", VoiceFolder::ClipHeader(0));
  folder.Write("TEXT.TXT", "odd\r\n");
  const auto result = folder.Run();
  EXPECT_EQ(result.exit_code, 0) << result.message;
  EXPECT_EQ(folder.Read("OUT.WAV"), ExpectedWave(folder, {"D"}));
  // Looking for a recording does not make one.
  EXPECT_FALSE(folder.Exists("WAVE/QX.WAV"));
}

// An empty dictionary file means that the word has no entry and is skipped; a missing file ends
// the run with an error. VoiceFolder creates all the letter files, so the one for QQ has to be
// removed again.
TEST(Speaking, AMissingDictionaryFileStopsWithFileNotFound) {
  VoiceFolder folder;
  AddStandardVoice(folder);
  std::filesystem::remove(folder.root() / "DICT/Q/Q.DAT");
  folder.Write("TEXT.TXT", "hello qq\r\n");
  // The script waits for idle before the key: a key that is there from the start ends the
  // converter after the first spoken word, before qq is looked up.
  const auto result = folder.Run({"TEXT.TXT"}, "idle\nkey Space\n");
  EXPECT_EQ(result.exit_code, 0) << result.message;
  EXPECT_NE(result.screen_text.find("File not found in module PRONOLA"), std::string::npos) << result.screen_text;
  // HELLO was already spoken when the lookup failed, so the work file had been started and stays
  // behind, while the output was not yet made.
  EXPECT_FALSE(folder.ExistsAnyCase("OUT.WAV"));
  EXPECT_TRUE(folder.ExistsAnyCase("TEMP.WAV"));
}

}  // namespace
}  // namespace pronola::testing
