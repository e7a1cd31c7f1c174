/*
 * Checks single tones and the bell: when a call returns, when the sound starts and ends, and at
 * what pitch. A tone call waits for everything queued before it and returns as its own sound
 * begins, so the tests read the clock right after the call to learn the start. They then run the
 * clock on and compare the collected samples with that time. The bell differs in returning only
 * after it has sounded, and music shares the same queue with both.
 */
#include "platform/sound/speaker.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/machine/error.h"
#include "speaker_fixture.h"

namespace sound_test {
namespace {

using platform::ErrorCode;
using platform::RuntimeError;

// One tick of a tone: 33 x 2048 cycles of the 1193180 Hz timer input.
constexpr double kTickUs = 33.0 * 2048.0 * 1e6 / 1193180.0;

TEST_F(SpeakerTest, OneTickToneOf300HzSounds56MsFromTheSampleOfItsStart) {
  // Starts away from zero and off a sample boundary. The call returns at 12346 us, which is 544.46
  // samples in, so the burst must begin at sample 545.
  clock.AdvanceTo(12345);
  speaker.Sound(300, 1);
  const uint64_t start_us = clock.now_us();
  const std::vector<Burst> bursts = BurstsUntil(start_us + 200000);
  ASSERT_EQ(bursts.size(), 1u);
  EXPECT_EQ(bursts[0].first, SampleAt(start_us));
  EXPECT_NEAR(bursts[0].length_ms(), 56.64, 0.03);
  EXPECT_NEAR(bursts[0].frequency_hz, 300, 1);
}

TEST_F(SpeakerTest, EachToneWaitsForTheOnesBeforeItThenReturnsAtOnce) {
  struct Call {
    double frequency_hz;
    double ticks;
    uint64_t returns_after_us;  // counted from the first call's return
  };
  // Each expected return is the end of all the tones before it, taken from the sum of their
  // cycles: 135168 / 1193180 s is 113283.8 us, which becomes 113284.
  const std::vector<Call> calls = {
      {300, 1, 0},        // an idle speaker: at once
      {0, 1, 56642},      // after the first tone's 67584 cycles
      {400, 2, 113284},   // 135168 cycles
      {500, 0.5, 226568}, // 270336 cycles
  };
  uint64_t first_us = 0;
  for (size_t i = 0; i < calls.size(); ++i) {
    speaker.Sound(calls[i].frequency_hz, calls[i].ticks);
    if (i == 0) first_us = clock.now_us();
    EXPECT_EQ(clock.now_us() - first_us, calls[i].returns_after_us) << "call " << i;
    EXPECT_TRUE(speaker.busy());
  }
  // The last half tick (304128 cycles in all) ends at 254889 us.
  clock.AdvanceTo(first_us + 254888);
  // The exact end is 254888.6 us, so the speaker is still busy at 254888 and idle one microsecond
  // later.
  EXPECT_TRUE(speaker.busy());
  clock.AdvanceTo(first_us + 254889);
  EXPECT_FALSE(speaker.busy());
}

TEST_F(SpeakerTest, TonesPlayedBackToBackNeitherOverlapNorLeaveGaps) {
  speaker.Sound(300, 1);
  const uint64_t start_us = clock.now_us();
  speaker.Sound(600, 1);
  speaker.Sound(300, 1);
  const std::vector<int16_t>& s = CaptureUntil(start_us + 300000);
  const std::vector<Burst> bursts = FindBursts(s);
  // One unbroken stretch of sound of three ticks, whose frequency changes at each tick.
  ASSERT_EQ(bursts.size(), 1u);
  EXPECT_NEAR(bursts[0].length_ms(), 3 * kTickUs / 1000, 0.03);
  // A tick is 2497.9 samples, cut down here to 2497.
  const uint64_t tick = static_cast<uint64_t>(kTickUs * 44100 / 1e6);
  const uint64_t b = bursts[0].first;
  EXPECT_NEAR(CrossingFrequencyHz(s, b, b + tick), 300, 1);
  // Starting two samples late makes up for the fraction cut from each tick. The third tone really
  // begins about 4995.8 samples in, and its window opens at 4996, so no window takes in the wave
  // of the tone before it.
  EXPECT_NEAR(CrossingFrequencyHz(s, b + tick + 2, b + 2 * tick), 600, 2);
  EXPECT_NEAR(CrossingFrequencyHz(s, b + 2 * tick + 2, b + 3 * tick), 300, 1);
}

TEST_F(SpeakerTest, SilentToneTakesItsTimeWithoutSound) {
  speaker.Sound(0, 2);
  const uint64_t start_us = clock.now_us();
  speaker.Sound(440, 1);
  // Silence holds its place in the queue like any tone: two ticks are 113284 us.
  EXPECT_EQ(clock.now_us() - start_us, 113284u);
  const std::vector<Burst> bursts = BurstsUntil(start_us + 300000);
  ASSERT_EQ(bursts.size(), 1u);
  EXPECT_EQ(bursts[0].first, SampleAt(start_us + 113284));
  EXPECT_NEAR(bursts[0].frequency_hz, 440, 1.5);
}

TEST_F(SpeakerTest, ToneAfterTheQueueRanDryStartsWhenCalled) {
  speaker.Sound(300, 1);
  clock.AdvanceTo(500000);
  speaker.Sound(300, 1);
  // The first tone ended near 57 ms, so the second counts from the call, not from the end of the
  // queue; the extra microsecond is the cost of the call.
  EXPECT_EQ(clock.now_us(), 500001u);
  const std::vector<Burst> bursts = BurstsUntil(800000);
  ASSERT_EQ(bursts.size(), 2u);
  EXPECT_EQ(bursts[1].first, SampleAt(500001));
}

TEST_F(SpeakerTest, ToneOfNoLengthWaitsAndSoundsNothing) {
  speaker.Sound(300, 1);
  // A length of zero still waits for the tone before it but adds none of its own, which makes it a
  // way to wait until the speaker is quiet.
  speaker.Sound(300, 0);
  EXPECT_FALSE(speaker.busy());
  EXPECT_EQ(BurstsUntil(200000).size(), 1u);
}

TEST_F(SpeakerTest, IllegalFrequenciesAndLengthsAreIllegalFunctionCall) {
  struct Case {
    double frequency_hz;
    double ticks;
    bool legal;
  };
  // Zero is legal as silence, but the audible range starts at 37, and 36.5 is refused rather than
  // rounded up to it. NaN compares false with every number, so a check that only looks for values
  // too low or too high would let it through.
  const std::vector<Case> cases = {
      {0, 1, true},      {37, 1, true},     {32767, 1, true},  {1, 1, false},
      {36, 1, false},    {36.5, 1, false},  {-1, 1, false},    {32768, 1, false},
      {300, -1, false},  {300, 65536, false}, {300, 0.25, true}, {NAN, 1, false},
  };
  for (const Case& c : cases) {
    // A fresh speaker for each case keeps a legal tone still sounding from delaying the next call
    // or upsetting the busy check.
    platform::Clock own_clock;
    platform::Mixer own_mixer(own_clock);
    platform::Speaker own(own_clock, own_mixer);
    if (c.legal) {
      EXPECT_NO_THROW(own.Sound(c.frequency_hz, c.ticks)) << c.frequency_hz << " Hz, " << c.ticks << " ticks";
    } else {
      try {
        own.Sound(c.frequency_hz, c.ticks);
        ADD_FAILURE() << c.frequency_hz << " Hz, " << c.ticks << " ticks was accepted";
      } catch (const RuntimeError& e) {
        EXPECT_EQ(e.code(), ErrorCode::kIllegalFunctionCall);
        EXPECT_FALSE(own.busy());
      }
    }
  }
}

TEST_F(SpeakerTest, BeepSoundsTheBellAndReturnsWhenItHasSounded) {
  speaker.Beep();
  const uint64_t end_us = clock.now_us();
  const std::vector<Burst> bursts = BurstsUntil(end_us + 100000);
  ASSERT_EQ(bursts.size(), 1u);
  EXPECT_NEAR(bursts[0].length_ms(), 250, 0.05);
  EXPECT_NEAR(bursts[0].frequency_hz, 800, 2);
  EXPECT_NEAR(static_cast<double>(end_us), 250000, 2);
  EXPECT_FALSE(speaker.busy());
}

TEST_F(SpeakerTest, BeepWaitsForMusicStillPlaying) {
  speaker.Play("MBT120L4C");
  const uint64_t start_us = clock.now_us();
  EXPECT_TRUE(speaker.busy());
  speaker.Beep();
  // The note takes 500 ms and the bell 250 ms. The note sounds for only 437.5 ms of its time, yet
  // the bell waits for the full length, as the 500 ms between the two starts shows.
  EXPECT_NEAR(static_cast<double>(clock.now_us() - start_us), 750000, 2);
  const std::vector<Burst> bursts = BurstsUntil(clock.now_us() + 100000);
  ASSERT_EQ(bursts.size(), 2u);
  EXPECT_NEAR(bursts[0].frequency_hz, 1046.5, 2);
  EXPECT_NEAR(bursts[1].start_ms() - bursts[0].start_ms(), 500, 0.05);
  EXPECT_NEAR(bursts[1].frequency_hz, 800, 2);
}

TEST_F(SpeakerTest, ToneWaitsForBackgroundMusicToFinish) {
  speaker.Play("MBT120L4CDE");
  const uint64_t start_us = clock.now_us();
  speaker.Sound(300, 1);
  // Three quarter notes take 1500 ms. The tone's own tick is not included, because Sound returns
  // when its tone starts.
  EXPECT_NEAR(static_cast<double>(clock.now_us() - start_us), 1500000, 2);
}

}  // namespace
}  // namespace sound_test
