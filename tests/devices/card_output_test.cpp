// What the card plays, as the machine's mix (the window's sound, --audio) hears it: the
// frames at the mix's rate, gated by the speaker switch below version 4, scaled by the
// mixer's volumes, stereo folded to mono, without a seam where blocks join and gliding
// to silence at the end.
#include "platform/devices/card_output.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "support/bursts.h"
#include "support/card_driver.h"
#include "tests/devices/card_machine.h"

namespace platform::testing {
namespace {

// Starts an 8-bit transfer of `bytes` at one byte each 125 microseconds (8000 Hz):
// single-cycle, or auto-initialised in blocks of `block` bytes.
void Play8(CardMachine& c, CardDriver& d, const std::vector<uint8_t>& bytes, uint32_t block = 0) {
  c.m.memory().WriteBlock(CardMachine::kBuffer, bytes);
  d.DmaSetup(static_cast<uint32_t>(bytes.size()), c.card.dma8);
  const uint32_t length = static_cast<uint32_t>((block != 0 ? block : bytes.size()) - 1);
  d.Write(0x40);
  d.Write(131);
  if (block != 0) {
    d.Write(0x48);
    d.Write(static_cast<uint8_t>(length));
    d.Write(static_cast<uint8_t>(length >> 8));
    d.Write(0x1C);
  } else {
    d.Write(0x14);
    d.Write(static_cast<uint8_t>(length));
    d.Write(static_cast<uint8_t>(length >> 8));
  }
}

int16_t Peak(const std::vector<int16_t>& audio) {
  int peak = 0;
  for (int16_t s : audio) peak = std::max(peak, std::abs(static_cast<int>(s)));
  return static_cast<int16_t>(peak);
}

TEST(CardOutputTest, BelowVersionFourOnlyTheSpeakerSwitchMakesTheCardHeardButItConsumesAllTheSame) {
  for (const char* letters : {"A220 I5 D1 T1", "A220 I5 D1 T3", "A220 I5 D1 T2", "A220 I5 D1 T4", "A220 I5 D1 H5 T6"}) {
    for (bool speaker_on : {false, true}) {
      CardMachine c(letters);
      CardDriver d(c.m, CardMachine::kBuffer);
      d.Reset();
      if (speaker_on) d.Write(0xD1);
      Play8(c, d, std::vector<uint8_t>(800, 0xE0));
      c.m.clock().AdvanceTo(c.m.clock().now_us() + 200'000);
      EXPECT_EQ(c.Stream().size(), 800u) << letters;
      const bool heard = speaker_on || c.card.major >= 4;
      EXPECT_EQ(Peak(c.Audio()) > 1000, heard) << letters << (speaker_on ? " with" : " without") << " D1h";
    }
  }
}

TEST(CardOutputTest, BlocksJoinWithoutASeamAndTheEndGlidesToSilence) {
  // An auto-initialised transfer of 50 blocks of one steady level, and a type 1 card's
  // single-cycle blocks, chained by the driver's handler with a short gap between them.
  for (const char* letters : {"A220 I5 D1 T4", "A220 I5 D1 T1"}) {
    CardMachine c(letters);
    CardDriver d(c.m, CardMachine::kBuffer);
    Sound s;
    s.data.assign(8 * 4096, 0xC0);
    d.Play(s);
    while (!d.done()) c.m.clock().AdvanceTo(c.m.clock().now_us() + 10'000);
    c.m.clock().AdvanceTo(c.m.clock().now_us() + 100'000);
    const std::vector<int16_t>& audio = c.Audio();
    const test_support::Burst sound = test_support::FindBursts(audio).at(0);
    const int16_t level = audio[sound.first + 441];
    // The mixer's defaults: (9/15)^2 of the older card's, the fixed level of a card
    // without one.
    const double gain = c.card.has_mixer() ? 0.36 : 0.6;
    EXPECT_NEAR(level, 64 * 256 * gain, 1) << letters;
    // Steady from 10 ms in to the end of the data, the interrupts' joins among it.
    const size_t data_end = sound.first + static_cast<size_t>(8 * 4096 * 44100ull / 8000);
    for (size_t i = sound.first + 441; i + 441 < data_end; ++i) {
      ASSERT_NEAR(audio[i], level, level / 100 + 1) << letters << " at sample " << i;
    }
    // Then down to silence within the fade, in small steps.
    EXPECT_LE(sound.end - data_end, static_cast<size_t>(CardOutput::kFadeUs * 44100 / 1e6) + 441) << letters;
    for (size_t i = data_end; i < sound.end; ++i) ASSERT_LT(std::abs(audio[i] - audio[i - 1]), 100) << letters;
  }
}

TEST(CardOutputTest, ATonePlaysAtItsPitchInTheMix) {
  struct Case {
    const char* letters;
    int bits;
    int channels;
    uint32_t rate_hz;
    double tone_hz;
  };
  const Case kCases[] = {
      {"A220 I5 D1 T4", 8, 1, 8000, 1000},
      {"A220 I5 D1 T2", 8, 2, 11025, 441},
      {"A220 I5 D1 H5 T6", 16, 2, 44100, 440},
      {"A220 I5 D1 H5 T6", 16, 1, 22050, 3000},
  };
  for (const Case& k : kCases) {
    CardMachine c(k.letters);
    CardDriver d(c.m, CardMachine::kBuffer);
    Sound s;
    s.bits = k.bits;
    s.channels = k.channels;
    s.rate_hz = k.rate_hz;
    const size_t frames = k.rate_hz / 2;
    for (size_t n = 0; n < frames; ++n) {
      const double v = std::sin(2 * M_PI * k.tone_hz * static_cast<double>(n) / k.rate_hz);
      for (int ch = 0; ch < k.channels; ++ch) {
        if (k.bits == 8) {
          s.data.push_back(static_cast<uint8_t>(128 + std::lround(100 * v)));
        } else {
          const auto w = static_cast<int16_t>(std::lround(20000 * v));
          s.data.push_back(static_cast<uint8_t>(w));
          s.data.push_back(static_cast<uint8_t>(w >> 8));
        }
      }
    }
    d.Play(s);
    while (!d.done()) c.m.clock().AdvanceTo(c.m.clock().now_us() + 10'000);
    const std::vector<int16_t>& audio = c.Audio();
    const test_support::Burst sound = test_support::FindBursts(audio).at(0);
    EXPECT_NEAR(sound.length_s(), 0.5, 0.01) << k.letters;
    EXPECT_NEAR(test_support::CrossingFrequencyHz(audio, sound.first + 441, sound.end - 441), k.tone_hz,
                k.tone_hz / 100)
        << k.letters;
  }
}

TEST(CardOutputTest, StereoIsFoldedToMonoAndTheVolumesScaleEachSide) {
  struct Case {
    int16_t left;
    int16_t right;
    uint8_t master_left;
    uint8_t master_right;
    double expected;
  };
  // The 16-bit card: a volume of 31 is the full scale.
  const Case kCases[] = {
      {20000, -20000, 0xF8, 0xF8, 0},
      {20000, 20000, 0xF8, 0xF8, 20000},
      {20000, 0, 0xF8, 0xF8, 10000},
      {20000, 20000, 0xF8, 0x00, 10000},
      {20000, 20000, 0x00, 0x00, 0},
  };
  for (const Case& k : kCases) {
    CardMachine c("A220 I5 D1 H5 T6");
    CardDriver d(c.m, CardMachine::kBuffer);
    d.Reset();
    c.m.Out(c.Port(4), 0x30);
    c.m.Out(c.Port(5), k.master_left);
    c.m.Out(c.Port(4), 0x31);
    c.m.Out(c.Port(5), k.master_right);
    std::vector<uint8_t> frames;
    for (int n = 0; n < 2000; ++n) {
      for (int16_t v : {k.left, k.right}) {
        frames.push_back(static_cast<uint8_t>(v));
        frames.push_back(static_cast<uint8_t>(v >> 8));
      }
    }
    c.m.memory().WriteBlock(CardMachine::kBuffer, frames);
    d.DmaSetup(static_cast<uint32_t>(frames.size()), 5);
    for (uint8_t b : {0x41, 0x1F, 0x40, 0xB0, 0x30, 0x9F, 0x0F}) d.Write(b);
    c.m.clock().AdvanceTo(c.m.clock().now_us() + 100'000);
    // Voice 24 of 31 after the reset.
    EXPECT_NEAR(c.Audio().at(2000), k.expected * 24 / 31.0, 1);
  }
}

}  // namespace
}  // namespace platform::testing
