#pragma once
// A speaker on its own clock and mixer, with everything it sounds collected.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/machine/clock.h"
#include "platform/sound/mixer.h"
#include "platform/sound/speaker.h"
#include "support/bursts.h"

namespace sound_test {

using test_support::Burst;
using test_support::CrossingFrequencyHz;
using test_support::FindBursts;

class SpeakerTest : public ::testing::Test {
 protected:
  SpeakerTest() {
    mixer.SetSink([this](std::span<const int16_t> s) { samples.insert(samples.end(), s.begin(), s.end()); });
  }
  // Lets the clock run on to `us` and returns every sample up to then.
  const std::vector<int16_t>& CaptureUntil(uint64_t us) {
    clock.AdvanceTo(us);
    mixer.Flush();
    return samples;
  }
  std::vector<Burst> BurstsUntil(uint64_t us) { return FindBursts(CaptureUntil(us)); }
  // The sample at which emulated time `us` begins.
  static uint64_t SampleAt(uint64_t us) { return (us * 44100 + 999999) / 1000000; }

  platform::Clock clock;
  platform::Mixer mixer{clock};
  platform::Speaker speaker{clock, mixer};
  std::vector<int16_t> samples;
};

}  // namespace sound_test
