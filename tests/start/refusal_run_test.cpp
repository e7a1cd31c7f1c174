// start when there is nothing it can play: each message where it is printed, silence,
// the whole five-second wait, the hooks and files as they were; and a key that ends the
// sound early.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "card_run.h"
#include "support/screen_reading.h"
#include "wave_fixture.h"

namespace start_test {
namespace {

using Kind = TraceEvent::Kind;

constexpr const char* kCard = "A220 I5 D1 H5 T6";

std::string PlainWave(size_t bytes, int16_t bits = 8) {
  WaveFixture w;
  w.bits = bits;
  w.data = Samples(bytes);
  return w.Bytes();
}

struct RefusalCase {
  const char* what;
  const char* card;
  std::optional<std::string> blaster;
  std::optional<std::string> file;  // start.wav, none when missing
  const char* first;                // the screen after two seconds: what PlayWav printed
  const char* transcript;           // everything printed
};

TEST(RefusalRunTest, NothingPlaysAndTheWaitLastsFiveSeconds) {
  WaveFixture twelve_bits;
  twelve_bits.bits = 12;
  twelve_bits.data = Samples(1000);
  const std::string wave = PlainWave(20000);
  const RefusalCase cases[] = {
      {"BLASTER missing", kCard, std::nullopt, wave, "BLASTER environment variable not set.",
       "BLASTER environment variable not set.\nBLASTER environment variable not set.\nResetting the DSP failed\n"},
      {"BLASTER empty", kCard, "", wave, "BLASTER environment variable not set.",
       "BLASTER environment variable not set.\nBLASTER environment variable not set.\nResetting the DSP failed\n"},
      {"no port", kCard, "I5 D1 H5", wave, "BLASTER A2x0 parameter not found",
       "BLASTER A2x0 parameter not found\nBLASTER A2x0 parameter not found\nResetting the DSP failed\n"},
      {"no line", kCard, "A220 D1 H5", wave, "BLASTER Ixx parameter not found", "BLASTER Ixx parameter not found\n"},
      {"no 8-bit channel", kCard, "A220 I5 H5", wave, "BLASTER Dx parameter not found",
       "BLASTER Dx parameter not found\n"},
      {"a line no card has", kCard, "A220 I21 D1", wave, "BLASTER Ixx parameter not found",
       "BLASTER Ixx parameter not found\n"},
      {"no file", kCard, kCard, std::nullopt, "", ""},
      {"samples of 12 bits", kCard, kCard, twelve_bits.Bytes(), "", ""},
      {"16-bit samples on a card of type 3", "A220 I5 D1 H5 T2", "A220 I5 D1 H5 T2", PlainWave(20000, 16), "", ""},
      {"16-bit samples without an H", kCard, "A220 I5 D1 T6", PlainWave(20000, 16), "", ""},
      {"no card", "none", kCard, wave, "", "Resetting the DSP failed\n"},
      {"the card at another port", "A240 I5 D1 H5 T6", kCard, wave, "", "Resetting the DSP failed\n"},
  };
  for (const RefusalCase& c : cases) {
    CardRunner runner;
    if (c.file) runner.WriteFile("START.WAV", *c.file);
    const std::string screen = (runner.drive() / ".." / "screen.txt").string();
    const CardRun r = runner.Run(c.card, c.blaster, "wait 2\ntext " + screen + "\n");
    EXPECT_EQ(r.run.exit_code, 0) << c.what << ": " << r.run.message;
    EXPECT_EQ(test_support::TextRow(test_support::ReadHostFile(screen), 1), c.first) << c.what;
    EXPECT_EQ(r.run.transcript, c.transcript) << c.what;
    EXPECT_EQ(r.stream, "") << c.what;
    EXPECT_TRUE(Select(r.trace, Kind::kRaise).empty()) << c.what;
    EXPECT_GE(r.run.emulated_us, 5'000'000u) << c.what;
    EXPECT_LT(r.run.emulated_us, 5'600'000u) << c.what;
    ASSERT_TRUE(r.before && r.after) << c.what;
    EXPECT_TRUE(*r.before == *r.after) << c.what;
    if (c.file) {
      EXPECT_EQ(test_support::ReadHostFile(runner.drive() / "START.WAV"), *c.file) << c.what;
    } else {
      EXPECT_FALSE(std::filesystem::exists(runner.drive() / "START.WAV")) << c.what << ": not created";
    }
  }
}

TEST(RefusalRunTest, EmptyFileStaysAndNothingPlays) {
  CardRunner runner;
  runner.WriteFile("START.WAV", "");
  const CardRun r = runner.Run(kCard, kCard, "");
  EXPECT_EQ(r.run.exit_code, 0) << r.run.message;
  EXPECT_EQ(r.stream, "");
  EXPECT_TRUE(std::filesystem::exists(runner.drive() / "START.WAV"));
}

TEST(KeyRunTest, AKeyEndsTheSoundEarly) {
  CardRunner runner;
  const std::string wave = PlainWave(40000);  // five seconds at 8000 a second
  runner.WriteFile("START.WAV", wave);
  const CardRun r = runner.Run(kCard, kCard, "wait 1\nkey Space\n");
  EXPECT_EQ(r.run.exit_code, 0) << r.run.message;
  EXPECT_EQ(r.run.transcript, "");
  EXPECT_NEAR(static_cast<double>(r.stream.size()), 8000, 100);
  EXPECT_EQ(wave.compare(44, r.stream.size(), r.stream), 0);
  EXPECT_GE(r.run.emulated_us, 1'000'000u);
  EXPECT_LT(r.run.emulated_us, 1'200'000u);
  ASSERT_TRUE(r.before && r.after);
  EXPECT_TRUE(*r.before == *r.after);
}

TEST(ReadOnlyRunTest, AReadOnlyFilePlays) {
  CardRunner runner;
  const std::string wave = PlainWave(3000);
  runner.WriteFile("START.WAV", wave);
  std::filesystem::permissions(runner.drive() / "START.WAV", std::filesystem::perms::owner_read);
  const CardRun r = runner.Run(kCard, kCard, "");
  EXPECT_EQ(r.run.exit_code, 0) << r.run.message;
  EXPECT_EQ(r.stream, wave.substr(44));
}

}  // namespace
}  // namespace start_test
