// "OUT.WAV" byte for byte: every sample value, and data lengths around the copy's blocks
// and the sample buffer's second.

#include <gtest/gtest.h>

#include "voice_folder.h"

namespace pronola::testing {
namespace {

TEST(OutputWave, EveryByteValuePassesUnchanged) {
  VoiceFolder folder;
  folder.AddEntries({"I  AY1"});
  // 384 samples, of which the last 256 are used: the values 128 to 255, then 0 to 127.
  std::string samples;
  for (int j = 0; j < 384; ++j) samples += static_cast<char>(j % 256);
  folder.AddClipSamples("1AY", samples);
  folder.Write("TEXT.TXT", "I\r\n");
  const auto result = folder.Run();
  EXPECT_EQ(result.exit_code, 0) << result.message;
  const std::string out = folder.Read("OUT.WAV");
  ASSERT_EQ(out.size(), 44u + 256u);
  EXPECT_EQ(out.substr(44), samples.substr(128));
  EXPECT_EQ(out.substr(0, 44), VoiceFolder::ClipHeader(256));
}

// A recording length whose used part is `used` samples.
int RecordingFor(int used) {
  int n = used;
  while (n - (n + 1) / 3 < used) ++n;
  return n;
}

class DataLength : public ::testing::TestWithParam<int> {};

TEST_P(DataLength, OutputHoldsTheWholeWorkFile) {
  const int used = GetParam();
  VoiceFolder folder;
  folder.AddEntries({"I  AY1"});
  folder.AddClip("1AY", RecordingFor(used));
  folder.Write("TEXT.TXT", "I\r\n");
  const auto result = folder.Run();
  EXPECT_EQ(result.exit_code, 0) << result.message;
  const std::string expected = folder.Joined({"1AY"});
  ASSERT_EQ(expected.size(), static_cast<size_t>(used));
  EXPECT_EQ(folder.Read("OUT.WAV"), VoiceFolder::ClipHeader(static_cast<uint32_t>(used)) + expected);
  EXPECT_FALSE(folder.ExistsAnyCase("TEMP.WAV"));
}

// Around one and two copy blocks, around the buffer's second, and a recording longer than
// 32767 samples.
INSTANTIATE_TEST_SUITE_P(AroundBlocks, DataLength,
                         ::testing::Values(1, 1023, 1024, 1025, 2047, 2048, 2049, 22049, 22050, 22051, 40000));

TEST(OutputWave, ManyWordsAreJoinedAcrossBufferFlushes) {
  VoiceFolder folder;
  folder.AddEntries({"A  AH0 EY1", "I  AY1"});
  folder.AddClip("AH", 9000);
  folder.AddClip("1EY", 7001);
  folder.AddClip("1AY", 15000);
  std::string text;
  std::vector<std::string> clips;
  for (int i = 0; i < 12; ++i) {
    text += i % 3 == 0 ? "i " : "a ";
    if (i % 3 == 0) {
      clips.push_back("1AY");
    } else {
      clips.push_back("AH");
      clips.push_back("1EY");
    }
  }
  folder.Write("TEXT.TXT", text + "\r\n");
  const auto result = folder.Run();
  EXPECT_EQ(result.exit_code, 0) << result.message;
  const std::string data = folder.Joined(clips);
  EXPECT_EQ(folder.Read("OUT.WAV"), VoiceFolder::ClipHeader(static_cast<uint32_t>(data.size())) + data);
}

TEST(OutputWave, AnOlderOutputIsReplaced) {
  VoiceFolder folder;
  folder.AddEntries({"I  AY1"});
  folder.AddClip("1AY", 90);
  folder.Write("OUT.WAV", std::string(5000, 'x'));
  folder.Write("TEXT.TXT", "I\r\n");
  const auto result = folder.Run();
  EXPECT_EQ(result.exit_code, 0) << result.message;
  EXPECT_EQ(folder.Read("OUT.WAV"), VoiceFolder::ClipHeader(60) + folder.Joined({"1AY"}));
}

}  // namespace
}  // namespace pronola::testing
