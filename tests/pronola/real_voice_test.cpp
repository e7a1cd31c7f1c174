// The voice that pronola/prepare makes, spoken on a sentence. Skipped where espeak-ng, sox
// or the dictionary package are not installed.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>

#include "pronola/wave.h"
#include "voice_folder.h"

namespace pronola::testing {
namespace {

bool HasTool(const std::string& tool) { return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0; }

using test_support::ReadHostFile;
using test_support::ReadLe16;
using test_support::ReadLe32;

// The samples a word adds: the used two thirds of the recording of each phoneme of its
// dictionary line, found the way a reader of the files would.
size_t WordSamples(const std::filesystem::path& voice, const std::string& word) {
  const std::string file = word.size() == 1 ? "DICT/" + word + ".DAT"
                                            : "DICT/" + word.substr(0, 1) + "/" + word.substr(1, 1) + ".DAT";
  std::istringstream lines(ReadHostFile(voice / file));
  std::string line;
  while (std::getline(lines, line)) {
    if (line.rfind(word + "  ", 0) != 0) continue;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::istringstream phonemes(line.substr(word.size() + 2));
    std::string phoneme;
    size_t total = 0;
    while (phonemes >> phoneme) {
      std::string prefix;
      const char stress = phoneme.back();
      if (stress >= '0' && stress <= '2') {
        if (stress != '0') prefix = std::string(1, stress);
        phoneme.pop_back();
      }
      const auto clip = voice / "WAVE" / (prefix + phoneme + ".WAV");
      const size_t n = static_cast<size_t>(std::filesystem::file_size(clip)) - 44;
      total += n - (n + 1) / 3;
    }
    return total;
  }
  ADD_FAILURE() << word << " is not in the dictionary";
  return 0;
}

TEST(RealVoice, SentenceBecomesAValidWaveOfTheJoinedRecordings) {
  for (const char* tool : {"espeak-ng", "sox", "node"}) {
    if (!HasTool(tool)) GTEST_SKIP() << tool << " is not installed";
  }
  const std::filesystem::path voice = PRONOLA_VOICE_DIR;
  const std::string prepare = std::string(PRONOLA_PREPARE) + " '" + voice.string() + "' >/dev/null";
  const int status = std::system(prepare.c_str());
  // Without the dictionary package (scripts/setup fetches it) there is no voice.
  if (WIFEXITED(status) && WEXITSTATUS(status) == 3) GTEST_SKIP() << "the dictionary package is not installed (scripts/setup)";
  ASSERT_EQ(status, 0) << "pronola/prepare failed";
  // Ready already: a second preparation changes nothing and is quick.
  ASSERT_EQ(std::system(prepare.c_str()), 0);

  test_support::WriteHostFile(voice / "TEXT.TXT", "Hello, world. I have 25 apples.\r\n");
  std::filesystem::remove(voice / "OUT.WAV");
  platform::host::HostOptions options;
  options.drive = voice.string();
  options.arguments = {"TEXT.TXT"};
  options.max_seconds = 600;
  const auto result = platform::host::RunHeadless(options, {"pronola", "PRONOLA"}, [](platform::Machine& machine) {
    Pronola program(machine);
    program.SpeakMain();
  });
  ASSERT_EQ(result.exit_code, 0) << result.message;

  size_t expected = 0;
  for (const char* word : {"HELLO", "WORLD", "I", "HAVE", "TWENTY", "FIVE", "APPLES"}) expected += WordSamples(voice, word);
  ASSERT_GT(expected, 0u);

  const std::string wave = ReadHostFile(voice / "OUT.WAV");
  ASSERT_EQ(wave.size(), 44 + expected);
  EXPECT_EQ(wave.substr(0, 4), "RIFF");
  EXPECT_EQ(ReadLe32(wave, 4), 36 + expected);
  EXPECT_EQ(wave.substr(8, 8), "WAVEfmt ");
  EXPECT_EQ(ReadLe32(wave, 16), 16u);
  EXPECT_EQ(ReadLe16(wave, 20), 1);
  EXPECT_EQ(ReadLe16(wave, 22), 1);
  EXPECT_EQ(ReadLe32(wave, 24), 22050u);
  EXPECT_EQ(ReadLe32(wave, 28), 22050u);
  EXPECT_EQ(ReadLe16(wave, 32), 1);
  EXPECT_EQ(ReadLe16(wave, 34), 8);
  EXPECT_EQ(wave.substr(36, 4), "data");
  EXPECT_EQ(ReadLe32(wave, 40), expected);
  EXPECT_FALSE(std::filesystem::exists(voice / "TEMP.WAV"));

  // Every group of every dictionary line names a recording of the voice, so that no word
  // is spoken with pieces missing (or stops the converter with a name DOS refuses).
  std::set<std::string> recordings;
  for (const auto& entry : std::filesystem::directory_iterator(voice / "WAVE")) recordings.insert(entry.path().filename().string());
  size_t lines_read = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(voice / "DICT")) {
    if (!entry.is_regular_file()) continue;
    std::istringstream lines(ReadHostFile(entry.path()));
    std::string line;
    while (std::getline(lines, line)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      const size_t split = line.find("  ");
      ASSERT_NE(split, std::string::npos) << entry.path() << ": " << line;
      for (const PhonemeGroup& g : SplitPhonemeGroups(line.substr(split + 2))) {
        if (g.group.empty()) continue;
        ASSERT_TRUE(recordings.count(g.stress_prefix + g.group + ".WAV"))
            << entry.path() << ": " << line;
      }
      ++lines_read;
    }
  }
  EXPECT_GT(lines_read, 100000u);
}

}  // namespace
}  // namespace pronola::testing
