// The playback's flags as a caller of the sound layer sees them: the done flag, the
// inverted right-hand samples, and the files refused before anything is hooked or
// started.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "card_run.h"
#include "start/sound.h"
#include "wave_fixture.h"

namespace start_test {
namespace {

using Kind = TraceEvent::Kind;
using start::Sound;

constexpr const char* kCard = "A220 I5 D1 H5 T6";

// Plays start.wav at its own rate for `seconds` with the invert flag as given; the done
// flag before and after.
CardRun PlayFor(CardRunner& runner, double seconds, bool invert, int16_t* done_before = nullptr,
                int16_t* done_after = nullptr, const char* card = kCard) {
  return runner.Run(card, card, "", [&](platform::Machine& m) {
    Sound sound(m);
    std::string name = "start.wav";
    int32_t rate = -1;
    sound.PlayWav(name, rate);
    sound.SetInvertRight(invert ? 1 : 0);
    if (done_before) *done_before = sound.GetPlayDone();
    m.console().Sleep(seconds);
    if (done_after) *done_after = sound.GetPlayDone();
    sound.StopSound();
  });
}

TEST(PlaybackStateTest, DoneFlagIsSetByTheInterruptThatEndsTheSound) {
  for (const size_t bytes : {size_t{1000}, size_t{20000}}) {
    CardRunner runner;
    WaveFixture w;
    w.data = Samples(bytes);
    runner.WriteFile("START.WAV", w.Bytes());
    int16_t before = -5, after = -5;
    const CardRun r = PlayFor(runner, 3, false, &before, &after);
    EXPECT_EQ(r.run.exit_code, 0) << r.run.message;
    EXPECT_EQ(before, 0) << bytes;
    EXPECT_EQ(after, 1) << bytes;
    EXPECT_TRUE(r.stream == w.data) << bytes;
  }
}

TEST(PlaybackStateTest, InvertFlagNegatesTheRightHandSampleOfEachRefilledHalf) {
  struct Case {
    const char* card;
    int16_t bits;
  };
  for (const Case& c : {Case{"A220 I5 D1 T2", 8}, Case{kCard, 16}}) {
    CardRunner runner;
    WaveFixture w;
    w.bits = c.bits;
    w.channels = 2;
    w.data = Samples(20000, 3);
    runner.WriteFile("START.WAV", w.Bytes());
    const CardRun r = PlayFor(runner, 3, true, nullptr, nullptr, c.card);
    EXPECT_EQ(r.run.exit_code, 0) << r.run.message;
    // The preloaded halves (blocks 0 and 1) as they are; every later one inverted.
    std::string expected = w.data;
    for (size_t i = 2 * 4096; i < expected.size(); ++i) {
      if (c.bits == 8 && i % 2 == 1) {
        expected[i] = static_cast<char>(256 - static_cast<uint8_t>(expected[i]));
      }
      if (c.bits == 16 && i % 4 == 2) {
        const auto v = static_cast<uint16_t>(-static_cast<int16_t>(test_support::ReadLe16(expected, i)));
        expected[i] = static_cast<char>(v & 0xFF);
        expected[i + 1] = static_cast<char>(v >> 8);
      }
    }
    EXPECT_TRUE(r.stream == expected) << c.bits << " bits";
    EXPECT_EQ(r.stream.substr(0, 8192), w.data.substr(0, 8192));
  }
}

TEST(PlaybackStateTest, DataIsCutToTheFileAndToWholeSamples) {
  struct Case {
    const char* what;
    int16_t bits;
    size_t bytes;
    std::optional<int32_t> size_field;
    std::string after;
    size_t played;
    size_t interrupts;
  };
  const std::string chunk = "LIST" + Le32(9000) + std::string(9000, 'q');
  const Case cases[] = {
      {"a size beyond the end of the file", 8, 20000, 100000, "", 20000, 5},
      {"a 16-bit sound of an odd length", 16, 4096 + 1001, std::nullopt, chunk, 4096 + 1000, 2},
      {"a 16-bit sound of an odd length in the transfer", 16, 1001, std::nullopt, "", 1000, 1},
  };
  for (const Case& c : cases) {
    CardRunner runner;
    WaveFixture w;
    w.bits = c.bits;
    w.data = Samples(c.bytes);
    w.data_size = c.size_field;
    w.after = c.after;
    runner.WriteFile("START.WAV", w.Bytes());
    const CardRun r = PlayFor(runner, 3, false);
    EXPECT_EQ(r.run.exit_code, 0) << c.what << ": " << r.run.message;
    EXPECT_EQ(r.stream, w.data.substr(0, c.played)) << c.what;
    EXPECT_EQ(Select(r.trace, Kind::kRaise).size(), c.interrupts) << c.what;
  }
}

TEST(PlaybackStateTest, ASecondSoundStartedWhileTheFirstPlaysTakesOver) {
  CardRunner runner;
  WaveFixture first;
  first.data = Samples(40000, 1);
  WaveFixture second;
  second.data = Samples(12000, 2);
  runner.WriteFile("FIRST.WAV", first.Bytes());
  runner.WriteFile("SECOND.WAV", second.Bytes());
  const CardRun r = runner.Run(kCard, kCard, "", [](platform::Machine& m) {
    Sound sound(m);
    std::string name = "first.wav";
    int32_t rate = 8000;
    sound.PlayWav(name, rate);
    m.console().Sleep(1);
    name = "second.wav";
    sound.PlayWav(name, rate);
    m.console().Sleep(3);
    sound.StopSound();
  });
  EXPECT_EQ(r.run.exit_code, 0) << r.run.message;
  ASSERT_GT(r.stream.size(), second.data.size());
  const size_t cut = r.stream.size() - second.data.size();
  EXPECT_NEAR(static_cast<double>(cut), 8000, 100) << "a second of the first sound";
  EXPECT_EQ(r.stream.substr(0, cut), first.data.substr(0, cut));
  EXPECT_EQ(r.stream.substr(cut), second.data);
  ASSERT_TRUE(r.before && r.after);
  EXPECT_TRUE(*r.before == *r.after);
}

// Files that name no sound the card can play are refused before the handler is hooked
// or any DMA channel or transfer is started.
TEST(PlaybackStateTest, UnplayableHeadersAreRefusedBeforeAnythingIsHooked) {
  struct Case {
    const char* what;
    const char* blaster;
    WaveFixture wave;
  };
  WaveFixture no_rate;
  no_rate.rate = 0;
  no_rate.data = Samples(3000);
  WaveFixture negative_rate = no_rate;
  negative_rate.rate = -8000;
  WaveFixture three_channels = no_rate;
  three_channels.rate = 8000;
  three_channels.channels = 3;
  WaveFixture no_channels = three_channels;
  no_channels.channels = 0;
  WaveFixture no_data = three_channels;
  no_data.channels = 1;
  no_data.data = "";
  WaveFixture one_byte_of_16 = no_data;
  one_byte_of_16.bits = 16;
  one_byte_of_16.data = "x";
  WaveFixture sixteen = no_data;
  sixteen.bits = 16;
  sixteen.data = Samples(3000);
  const Case cases[] = {
      {"a rate of 0", kCard, no_rate},
      {"a negative rate", kCard, negative_rate},
      {"three channels", kCard, three_channels},
      {"no channels", kCard, no_channels},
      {"no sample bytes", kCard, no_data},
      {"half a 16-bit sample", kCard, one_byte_of_16},
      {"16-bit samples and no H", "A220 I5 D1 T6", sixteen},
      {"16-bit samples and an H no card has", "A220 I5 D1 H3 T6", sixteen},
  };
  for (const Case& c : cases) {
    CardRunner runner;
    runner.WriteFile("START.WAV", c.wave.Bytes());
    const CardRun r = runner.Run(kCard, c.blaster, "", [](platform::Machine& m) {
      Sound sound(m);
      std::string name = "start.wav";
      int32_t rate = -1;
      sound.PlayWav(name, rate);
      m.console().Sleep(1);
      sound.StopSound();
    });
    EXPECT_EQ(r.run.exit_code, 0) << c.what << ": " << r.run.message;
    EXPECT_EQ(r.stream, "") << c.what;
    for (const TraceEvent& e : r.trace) {
      const bool dma = e.port < 0x10 || (e.port >= 0x81 && e.port <= 0x8F) || (e.port >= 0xC0 && e.port <= 0xDF);
      const bool controller = e.port == 0x21 || e.port == 0xA1;
      EXPECT_FALSE(e.kind == Kind::kOut && (dma || controller)) << c.what << ": port " << std::hex << e.port;
      EXPECT_NE(e.kind, Kind::kRaise) << c.what;
    }
    // Only the pauses, the version query and the stop reach the DSP.
    EXPECT_EQ(Written(r.trace, 0x22C), (std::vector<uint8_t>{0xD0, 0xD5, 0xE1})) << c.what;
    ASSERT_TRUE(r.before && r.after);
    EXPECT_TRUE(*r.before == *r.after) << c.what;
  }
}

}  // namespace
}  // namespace start_test
