// The speaker heard through a whole headless run: RunResult.audio and --audio=FILE.wav.

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <cstdint>
#include <filesystem>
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

// Two tunes of 14 notes and one paddle tone make the 29 bursts expected below. The silent ticks
// around the tone have jobs: the first makes the 300 Hz call wait, and the last does not return
// until that tone has ended, so the run cannot finish in the middle of it.
TEST(CaptureTest, GameTunesAndAPaddleToneAreCapturedAtTheirFrequencies) {
  const test_support::TempFolder folder("speaker_capture");
  HostOptions options;
  options.headless = true;
  options.keep_audio = true;
  options.audio = (folder / "speaker_capture.wav").string();
  uint64_t tone_start_us = 0;
  const RunResult r = RunHeadless(options, {"tunes", "TUNES"}, [&](Machine& m) {
    m.speaker().Play("O4T255L64ABCDEFGABCDEFG");
    m.speaker().Play("O1T255L64ABCDEFGABCDEFG");
    m.speaker().Sound(0, 1);
    m.speaker().Sound(300, 1);
    // Sound waits for what is queued before it and returns as its own tone starts, so the clock
    // read here, before the next call, is the start of the paddle tone.
    tone_start_us = m.clock().now_us();
    m.speaker().Sound(0, 1);
  });
  ASSERT_EQ(r.exit_code, 0) << r.message;
  // Everything the run sounded, up to its last microsecond.
  EXPECT_EQ(r.audio.size(), r.emulated_us * 44100 / 1000000);

  const std::vector<Burst> bursts = FindBursts(r.audio);
  ASSERT_EQ(bursts.size(), 29u);
  // An octave begins at C, so within octave 4 the notes A and B lie above C to G; that is why the
  // figures drop after the second one.
  const double a_to_g_o4[7] = {1760.00, 1975.53, 1046.50, 1174.66, 1318.51, 1396.91, 1567.98};
  for (size_t i = 0; i < 28; ++i) {
    // The second tune is three octaves lower, hence the division by 8: its first A is expected at
    // 1760 / 8 = 220 Hz.
    const double expected = a_to_g_o4[i % 7] / (i < 14 ? 1 : 8);
    EXPECT_NEAR(bursts[i].frequency_hz, expected, expected * 0.01) << "note " << i;
  }
  // Each tune takes about 206 ms.
  EXPECT_NEAR(bursts[14].start_ms() - bursts[0].start_ms(), 205.9, 0.1);
  const Burst& paddle = bursts[28];
  // Rounds up to the first sample at or after the start of the tone. A start at 1000 us is 44.1
  // samples in, so the burst would begin at sample 45.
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
  // A sample inside the fourth note is non-zero, so a file shifted against the memory copy or
  // filled with silence is unlikely to match it.
  const size_t probe = bursts[3].first + 7;
  EXPECT_EQ(static_cast<int16_t>(ReadLe16(wav, 44 + 2 * probe)), r.audio[probe]);
}

TEST(CaptureTest, SilentRunCapturesSilenceOfItsLength) {
  HostOptions options;
  options.headless = true;
  options.keep_audio = true;
  const RunResult r = RunHeadless(options, {"quiet", "QUIET"}, [](Machine& m) {
    // 18.2 ticks of about 56.64 ms come to 1.031 s. The call itself returns at once on an idle
    // speaker, so without the next call the run would end with almost nothing captured.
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
  options.keep_audio = true;
  options.script_text = "wait 1\nkey Esc\n";
  const RunResult r = RunHeadless(options, {"wall", "WALL"}, [](Machine& m) {
    // The speaker is idle, so this returns at once and nearly the whole tick passes inside
    // WaitKey. The key comes after a second, long after the 56.6 ms tone has ended by itself.
    m.speaker().Sound(80, 1);
    m.keyboard().WaitKey();
  });
  ASSERT_EQ(r.exit_code, 0) << r.message;
  const std::vector<Burst> bursts = FindBursts(r.audio);
  ASSERT_EQ(bursts.size(), 1u);
  EXPECT_NEAR(bursts[0].length_ms(), 56.6, 0.1);
  EXPECT_NEAR(bursts[0].frequency_hz, 80, 0.5);
}

// The peak memory of this test's process so far, in bytes.
uint64_t PeakMemoryBytes() {
  // This is a high-water mark for the whole process: it never falls, and it includes whatever
  // earlier tests in the same process used. Linux reports it in kilobytes, hence the factor of
  // 1024.
  struct rusage usage {};
  ::getrusage(RUSAGE_SELF, &usage);
  return static_cast<uint64_t>(usage.ru_maxrss) * 1024;
}

TEST(CaptureTest, TheTranscriptAndTheSoundAreWrittenAsTheRunGoesAndKeptOnlyWhenAsked) {
  const test_support::TempFolder folder("streamed");
  HostOptions options;
  options.headless = true;
  options.audio = (folder / "streamed.wav").string();
  options.transcript = (folder / "streamed.log").string();
  std::uintmax_t audio_bytes_meanwhile = 0;
  std::uintmax_t transcript_bytes_meanwhile = 0;
  const RunResult r = RunHeadless(options, {"stream", "STREAM"}, [&](Machine& m) {
    // The byte 0x82 is an accented e in the machine's character set and must come out as the
    // two-byte UTF-8 form checked below.
    for (int i = 0; i < 2000; ++i) m.console().PrintLine("line " + std::to_string(i) + " \x82");
    m.speaker().Sound(440, 18.2 * 5);
    m.speaker().Sound(0, 0);
    // Five seconds of sound and 2000 lines are on their way to the files already.
    audio_bytes_meanwhile = std::filesystem::file_size(*options.audio);
    transcript_bytes_meanwhile = std::filesystem::file_size(*options.transcript);
  });
  ASSERT_EQ(r.exit_code, 0) << r.message;
  // At two bytes a sample this asks for two of the five seconds, which leaves room for samples
  // still buffered when the size is read.
  EXPECT_GT(audio_bytes_meanwhile, 44u + 4 * 44100);
  EXPECT_GT(transcript_bytes_meanwhile, 10000u);
  // Nothing was asked for in memory.
  EXPECT_TRUE(r.audio.empty());
  EXPECT_TRUE(r.transcript.empty());
  // The files are whole: every sample up to the end, every line in UTF-8.
  const std::string wav = folder.ReadFile("streamed.wav");
  // Guards the header reads and the unsigned subtraction of 44 below, which would wrap on a
  // shorter file.
  ASSERT_GE(wav.size(), 44u);
  // Both sizes in the header depend on the final length, which is unknown while samples are still
  // being streamed, so they can only match once the run has finished the file.
  EXPECT_EQ(ReadLe32(wav, 40), wav.size() - 44);
  EXPECT_EQ(ReadLe32(wav, 4), wav.size() - 8);
  EXPECT_EQ(wav.size() - 44, 2 * (r.emulated_us * 44100 / 1000000));
  const std::string text = folder.ReadFile("streamed.log");
  EXPECT_EQ(text.substr(0, 10), "line 0 \u00e9\n");
  EXPECT_NE(text.find("line 1999 \u00e9\n"), std::string::npos);
}

TEST(CaptureTest, AnHourAtAKeyWaitStaysUnderTwentyMegabytesAndFlatWithTheSoundFileGrowing) {
  constexpr uint64_t kLimitBytes = 20ull * 1024 * 1024;
  HostOptions options;
  options.headless = true;
  options.script_text = "wait 3600\nkey Esc\n";
  // Leaves 100 s beyond the scripted wait, so that the key and not the time limit ends the run.
  options.max_seconds = 3700;
  auto wait_an_hour = [](Machine& m) {
    m.console().PrintLine("press a key");
    m.keyboard().WaitKey();
  };
  const RunResult quiet = RunHeadless(options, {"hour", "HOUR"}, wait_an_hour);
  ASSERT_EQ(quiet.exit_code, 0) << quiet.message;
  // The memory figures mean nothing unless the full hour was really emulated.
  ASSERT_GE(quiet.emulated_us, 3600'000'000u);
  // Must be read before the second run, because the peak cannot come down again afterwards.
  const uint64_t peak_without_capture = PeakMemoryBytes();
  EXPECT_LT(peak_without_capture, kLimitBytes);
  // The same hour with its sound written out: the file grows to 317 MB, the memory does
  // not.
  const test_support::TempFolder folder("hour");
  options.audio = (folder / "hour.wav").string();
  const RunResult heard = RunHeadless(options, {"hour", "HOUR"}, wait_an_hour);
  ASSERT_EQ(heard.exit_code, 0) << heard.message;
  EXPECT_GT(std::filesystem::file_size(*options.audio), 3600ull * 44100 * 2);
  EXPECT_LT(PeakMemoryBytes(), kLimitBytes);
  // The peak never falls, so the difference cannot wrap below zero. Holding the 317 MB of samples
  // in memory would exceed the 4 MB allowed here many times over.
  EXPECT_LT(PeakMemoryBytes() - peak_without_capture, 4ull * 1024 * 1024);
  RecordProperty("peak_kb_without_capture", static_cast<int>(peak_without_capture / 1024));
  RecordProperty("peak_kb_with_audio", static_cast<int>(PeakMemoryBytes() / 1024));
}

}  // namespace
}  // namespace sound_test
