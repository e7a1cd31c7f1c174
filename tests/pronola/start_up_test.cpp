// Start-up: the usage lines, the configuration checks and their messages, and the key
// that stops the converter.

#include <gtest/gtest.h>

#include "standard_voice.h"

namespace pronola::testing {
namespace {

// No voice is added, since the usage appears without one. Its first row starts with ZELT directly,
// while the title of a normal run has a blank in front.
TEST(StartUp, NoCommandTailShowsTheUsage) {
  VoiceFolder folder;
  const auto result = folder.Run({});
  EXPECT_EQ(result.exit_code, 0) << result.message;
  const auto rows = TextRows(result.screen_text);
  ASSERT_GE(rows.size(), 4u);
  EXPECT_EQ(rows[0], "ZELT 1.00: Text-To-Wave converter.");
  EXPECT_EQ(rows[1], "");
  EXPECT_EQ(rows[2], "USAGE: PRONOLA FILE.TXT");
  EXPECT_EQ(rows[3], "Creates OUT.WAV.");
  EXPECT_FALSE(folder.ExistsAnyCase("TEMP.WAV"));
}

// The file is written as TEXT.TXT and named in lower case on the command tail, so the run has to
// find it under the other spelling.
TEST(StartUp, CommandTailIsTakenInUpperCase) {
  VoiceFolder folder;
  AddStandardVoice(folder);
  folder.Write("TEXT.TXT", "hello\r\n");
  const auto result = folder.Run({"text.txt"});
  EXPECT_EQ(result.exit_code, 0) << result.message;
  EXPECT_EQ(folder.Read("OUT.WAV"), ExpectedWave(folder, kHello));
}

// A null pointer leaves a file out and an empty string creates it with no content; the two lead to
// different messages. The title flag tells how far start-up came before it failed.
struct ConfigCase {
  const char* what;
  const char* read_ini;  // nullptr: missing
  const char* zelt_ini;  // nullptr: missing
  bool text_present;
  const char* message;
  bool title_shown;
};

std::ostream& operator<<(std::ostream& out, const ConfigCase& c) { return out << c.what; }


class Configuration : public ::testing::TestWithParam<ConfigCase> {};

TEST_P(Configuration, FailureShowsItsMessageAndWritesNoWave) {
  const ConfigCase& c = GetParam();
  VoiceFolder folder;
  AddStandardVoice(folder);
  // The VoiceFolder constructor has already written both files, so they are removed before a row
  // decides which of them exist.
  std::filesystem::remove(folder.root() / "READ.INI");
  std::filesystem::remove(folder.root() / "ZELT.INI");
  if (c.read_ini != nullptr) folder.Write("READ.INI", c.read_ini);
  if (c.zelt_ini != nullptr) folder.Write("ZELT.INI", c.zelt_ini);
  if (c.text_present) folder.Write("TEXT.TXT", "hello\r\n");
  const auto result = folder.Run({"TEXT.TXT"}, "idle\nkey Space\n");
  EXPECT_EQ(result.exit_code, 0) << c.what << ": " << result.message;
  EXPECT_NE(result.screen_text.find(c.message), std::string::npos) << c.what << "\n" << result.screen_text;
  const auto rows = TextRows(result.screen_text);
  ASSERT_FALSE(rows.empty());
  // A search from the back limited to position 0 tests whether the row starts with the title. The
  // result is compared with the flag, so a title that appears too early fails as well.
  EXPECT_EQ(rows[0].rfind(" ZELT 1.00", 0) == 0, c.title_shown) << c.what;
  EXPECT_FALSE(folder.ExistsAnyCase("OUT.WAV")) << c.what;
  // The work file must not exist either: these checks come before it is created.
  EXPECT_FALSE(folder.ExistsAnyCase("TEMP.WAV")) << c.what;
}

// READ.INI is read before the title is drawn, the text file and ZELT.INI after it. An empty
// READ.INI and an empty ZELT.INI give the same message, and only the title column tells them
// apart.
const ConfigCase kConfigCases[] = {
    {"missing READ.INI", nullptr, "1\r\n", true, "File not found in module PRONOLA", false},
    {"empty READ.INI", "", "1\r\n", true, "Input past end of file in module PRONOLA", false},
    {"missing text file", "1\r\n", "1\r\n", false, "File not found in module PRONOLA", true},
    {"missing ZELT.INI", "1\r\n", nullptr, true, "ERROR: Change the directory to the ZELT base directory!", true},
    {"ZELT.INI not configured", "1\r\n", "0\r\n", true, "ERROR: Run CONFIG.EXE before you use this program!", true},
    {"empty ZELT.INI", "1\r\n", "", true, "Input past end of file in module PRONOLA", true},
};

INSTANTIATE_TEST_SUITE_P(Files, Configuration, ::testing::ValuesIn(kConfigCases));

TEST(StartUp, ConfigurationMessageStandsBelowTheTitle) {
  VoiceFolder folder;
  AddStandardVoice(folder);
  folder.Write("ZELT.INI", "0\r\n");
  folder.Write("TEXT.TXT", "hello\r\n");
  const auto result = folder.Run();
  EXPECT_EQ(result.exit_code, 0) << result.message;
  const auto rows = TextRows(result.screen_text);
  ASSERT_GE(rows.size(), 3u);
  EXPECT_EQ(rows[1], "");
  EXPECT_EQ(rows[2], "ERROR: Run CONFIG.EXE before you use this program!");
}

// The key is there from the start, yet Hello is still spoken, because the converter stops for it
// after a word. Its four clips of 30, 37, 44 and 51 samples leave 20 + 25 + 29 + 34 = 108, far
// below the 22050 that the sample buffer holds.
TEST(StartUp, AKeyEndsTheConverterAfterTheSpokenWord) {
  VoiceFolder folder;
  AddStandardVoice(folder);
  folder.Write("TEXT.TXT", "Hello world\r\n");
  const auto result = folder.Run({"TEXT.TXT"}, "key Space\n");
  EXPECT_EQ(result.exit_code, 0) << result.message;
  EXPECT_FALSE(folder.ExistsAnyCase("OUT.WAV"));
  // The work file stays with what was flushed: nothing, the samples were still buffered.
  ASSERT_TRUE(folder.ExistsAnyCase("TEMP.WAV"));
  EXPECT_EQ(result.screen_text.find("Creating wave"), std::string::npos);
  // The text was read up to the blank after the first spoken word.
  const auto rows = TextRows(result.screen_text);
  ASSERT_GE(rows.size(), 3u);
  // TextRows cuts trailing blanks, so the blank that was read after the word does not show here.
  EXPECT_EQ(rows[2], "Hello");
}

}  // namespace
}  // namespace pronola::testing
