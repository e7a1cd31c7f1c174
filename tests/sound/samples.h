#pragma once
// Reading captured speaker output: the stretches of sound between silences, their times
// and their frequencies measured from the zero crossings of the wave.

#include <cstdint>
#include <span>
#include <vector>

namespace sound_test {

inline constexpr double kRateHz = 44100;

// One stretch of samples that are all non-zero.
struct Burst {
  uint64_t first = 0;  // first sample
  uint64_t end = 0;    // one past the last
  double frequency_hz = 0;
  double start_ms() const { return first * 1000.0 / kRateHz; }
  double length_ms() const { return (end - first) * 1000.0 / kRateHz; }
};

// The frequency of a square wave from the sign changes within [first, end): half a
// period lies between two neighbouring changes. 0 when fewer than two changes.
inline double CrossingFrequencyHz(std::span<const int16_t> s, uint64_t first, uint64_t end) {
  uint64_t first_change = 0;
  uint64_t last_change = 0;
  int changes = 0;
  for (uint64_t i = first + 1; i < end; ++i) {
    if ((s[i] > 0) != (s[i - 1] > 0)) {
      if (changes == 0) first_change = i;
      last_change = i;
      ++changes;
    }
  }
  if (changes < 2) return 0;
  const double seconds = (last_change - first_change) / kRateHz;
  return (changes - 1) / 2.0 / seconds;
}

// Every run of non-zero samples.
inline std::vector<Burst> FindBursts(std::span<const int16_t> s) {
  std::vector<Burst> bursts;
  uint64_t i = 0;
  while (i < s.size()) {
    if (s[i] == 0) {
      ++i;
      continue;
    }
    Burst b;
    b.first = i;
    while (i < s.size() && s[i] != 0) ++i;
    b.end = i;
    b.frequency_hz = CrossingFrequencyHz(s, b.first, b.end);
    bursts.push_back(b);
  }
  return bursts;
}

}  // namespace sound_test
