#pragma once
// Reading captured sound (at the mixer's rate): the bursts
// of sound between silences, their times, and the frequencies of their square waves.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/sound/mixer.h"

namespace test_support {

inline constexpr double kAudioRateHz = platform::Mixer::kRateHz;

// One stretch of sound: a run of sounding (non-zero) samples.
struct Burst {
  size_t first = 0;         // its first sample
  size_t end = 0;           // one past its last sounding sample
  int sign_changes = 0;     // of the wave within the burst
  double frequency_hz = 0;  // from the sign changes (CrossingFrequencyHz)

  size_t length() const { return end - first; }
  double start_ms() const { return static_cast<double>(first) * 1000.0 / kAudioRateHz; }
  double length_ms() const { return static_cast<double>(length()) * 1000.0 / kAudioRateHz; }
  double start_s() const { return start_ms() / 1000.0; }
  double length_s() const { return length_ms() / 1000.0; }
};

// Every burst of sound in the samples, in order.
std::vector<Burst> FindBursts(std::span<const int16_t> samples);

// The frequency of a square wave from its sign changes within [first, end): half a period
// lies between two neighbouring changes. 0 when there are fewer than two changes.
double CrossingFrequencyHz(std::span<const int16_t> samples, size_t first, size_t end);

// The frequency from the typical (median) half period of a burst: tones played back to
// back restart their wave, which shifts the changes at their joins but not the typical
// half period. 0 when the burst holds fewer than two changes.
double TypicalFrequencyHz(std::span<const int16_t> samples, const Burst& burst);

}  // namespace test_support
