/*
 * Cuts captured samples into bursts of sound and measures their pitch. FindBursts ends a burst at
 * the first zero sample and has CrossingFrequencyHz average over its sign changes, while
 * TypicalFrequencyHz takes a burst already found and uses its median half period. Nothing is kept
 * between calls.
 */
#include "support/bursts.h"

#include <algorithm>

namespace test_support {

double CrossingFrequencyHz(std::span<const int16_t> samples, size_t first, size_t end) {
  size_t first_change = 0;
  size_t last_change = 0;
  int changes = 0;
  for (size_t i = first + 1; i < end; ++i) {
    if ((samples[i] > 0) != (samples[i - 1] > 0)) {
      if (changes == 0) first_change = i;
      last_change = i;
      ++changes;
    }
  }
  if (changes < 2) return 0;
  const double seconds = static_cast<double>(last_change - first_change) / kAudioRateHz;
  // Five changes enclose four half periods, which is two whole periods.
  return (changes - 1) / 2.0 / seconds;
}

std::vector<Burst> FindBursts(std::span<const int16_t> samples) {
  std::vector<Burst> bursts;
  size_t i = 0;
  while (i < samples.size()) {
    if (samples[i] == 0) {
      ++i;
      continue;
    }
    Burst b;
    b.first = i;
    for (++i; i < samples.size() && samples[i] != 0; ++i) {
      if ((samples[i] > 0) != (samples[i - 1] > 0)) ++b.sign_changes;
    }
    b.end = i;
    b.frequency_hz = CrossingFrequencyHz(samples, b.first, b.end);
    bursts.push_back(b);
  }
  return bursts;
}

double TypicalFrequencyHz(std::span<const int16_t> samples, const Burst& burst) {
  std::vector<size_t> halves;
  size_t last_change = 0;
  for (size_t i = burst.first + 1; i < burst.end; ++i) {
    if ((samples[i] > 0) == (samples[i - 1] > 0)) continue;
    // Zero can mean "no change yet" because the loop starts at 1 or later. The stretch before the
    // first change is not a full half period and is left out.
    if (last_change != 0) halves.push_back(i - last_change);
    last_change = i;
  }
  if (halves.empty()) return 0;
  // Only the middle element has to be in place, so no full sort is needed; an even count takes the
  // upper of the two middle ones.
  std::nth_element(halves.begin(), halves.begin() + static_cast<std::ptrdiff_t>(halves.size() / 2), halves.end());
  return kAudioRateHz / (2.0 * static_cast<double>(halves[halves.size() / 2]));
}

}  // namespace test_support
