// The speaker heard through a whole headless run: RunResult.audio and --audio=FILE.wav.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/host/run.h"
#include "support/bursts.h"
#include "support/bytes.h"
#include "support/temp_folder.h"

namespace sound_test {
namespace {

using platform::Machine;
using platform::host::HostOptions;
using platform::host::RunHeadless;
using platform::host::RunResult;
using test_support::Burst;
using test_support::FindBursts;
using test_support::ReadLe16;
using test_support::ReadLe32;

TEST(CaptureTest, GameTunesAndAPaddleToneAreCapturedAtTheirFrequencies) {
  const test_support::TempFolder folder("speaker_capture");
  HostOptions options;
  options.headless = true;
  options.audio = (folder / "speaker_capture.wav").string();
  uint64_t tone_start_us = 0;
  const RunResult r = RunHeadless(options, {"tunes", "TUNES"}, [&](Machine& m) {
    m.speaker().Play("O4T255L64ABCDEFGABCDEFG");
    m.speaker().Play("O1T255L64ABCDEFGABCDEFG");
    m.speaker().Sound(0, 1);
    m.speaker().Sound(300, 1);
    tone_start_us = m.clock().now_us();
    m.speaker().Sound(0, 1);
  });
  ASSERT_EQ(r.exit_code, 0) << r.message;
  // Everything the run sounded, up to its last microsecond.
  EXPECT_EQ(r.audio.size(), r.emulated_us * 44100 / 1000000);

  const std::vector<Burst> bursts = FindBursts(r.audio);
  ASSERT_EQ(bursts.size(), 29u);
  const double a_to_g_o4[7] = {1760.00, 1975.53, 1046.50, 1174.66, 1318.51, 1396.91, 1567.98};
  for (size_t i = 0; i < 28; ++i) {
    const double expected = a_to_g_o4[i % 7] / (i < 14 ? 1 : 8);
    EXPECT_NEAR(bursts[i].frequency_hz, expected, expected * 0.01) << "note " << i;
  }
  // Each tune takes about 206 ms.
  EXPECT_NEAR(bursts[14].start_ms() - bursts[0].start_ms(), 205.9, 0.1);
  const Burst& paddle = bursts[28];
  EXPECT_EQ(paddle.first, (tone_start_us * 44100 + 999999) / 1000000);
  EXPECT_NEAR(paddle.length_ms(), 56.6, 0.1);
  EXPECT_NEAR(paddle.frequency_hz, 300, 1);

  // The capture file holds the same samples, 16-bit mono at 44100 Hz.
  const std::string wav = folder.ReadFile("speaker_capture.wav");
  ASSERT_EQ(wav.size(), 44 + 2 * r.audio.size());
  EXPECT_EQ(wav.substr(0, 4), "RIFF");
  EXPECT_EQ(wav.substr(8, 8), "WAVEfmt ");
  EXPECT_EQ(ReadLe16(wav, 20), 1);  // PCM
  EXPECT_EQ(ReadLe16(wav, 22), 1);  // mono
  EXPECT_EQ(ReadLe32(wav, 24), 44100u);
  EXPECT_EQ(ReadLe16(wav, 34), 16);
  EXPECT_EQ(ReadLe32(wav, 40), 2 * r.audio.size());
  const size_t probe = bursts[3].first + 7;
  EXPECT_EQ(static_cast<int16_t>(ReadLe16(wav, 44 + 2 * probe)), r.audio[probe]);
}

TEST(CaptureTest, SilentRunCapturesSilenceOfItsLength) {
  HostOptions options;
  options.headless = true;
  const RunResult r = RunHeadless(options, {"quiet", "QUIET"}, [](Machine& m) {
    m.speaker().Sound(0, 18.2);
    m.speaker().Sound(0, 0);  // waits for the silence
  });
  ASSERT_EQ(r.exit_code, 0) << r.message;
  EXPECT_NEAR(r.emulated_us / 1e6, 1.03, 0.01);
  EXPECT_EQ(r.audio.size(), r.emulated_us * 44100 / 1000000);
  EXPECT_TRUE(FindBursts(r.audio).empty());
}

TEST(CaptureTest, ToneLeftSoundingWhileTheProgramWaitsForAKeyIsHeard) {
  HostOptions options;
  options.headless = true;
  options.script_text = "wait 1\nkey Esc\n";
  const RunResult r = RunHeadless(options, {"wall", "WALL"}, [](Machine& m) {
    m.speaker().Sound(80, 1);
    m.keyboard().WaitKey();
  });
  ASSERT_EQ(r.exit_code, 0) << r.message;
  const std::vector<Burst> bursts = FindBursts(r.audio);
  ASSERT_EQ(bursts.size(), 1u);
  EXPECT_NEAR(bursts[0].length_ms(), 56.6, 0.1);
  EXPECT_NEAR(bursts[0].frequency_hz, 80, 0.5);
}

}  // namespace
}  // namespace sound_test
