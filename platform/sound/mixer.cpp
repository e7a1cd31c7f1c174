/*
 * Renders the samples that have come due since the last flush: the sources add into one shared
 * 32-bit buffer, which is then clamped to 16 bits for the sink.
 */
#include "platform/sound/mixer.h"

#include <algorithm>

#include "platform/machine/clock.h"

namespace platform {

Mixer::Mixer(Clock& clock) : clock_(clock) {}

int Mixer::AddSource(Source source) {
  sources_.emplace_back(next_id_, std::move(source));
  return next_id_++;
}

void Mixer::RemoveSource(int id) {
  std::erase_if(sources_, [id](const auto& s) { return s.first == id; });
}

void Mixer::Flush() {
  // Rounded down from absolute time, so fractions never build up: 1000 us gives 44 samples, 3000
  // us gives 132.
  const uint64_t target = clock_.now_us() * kRateHz / 1000000;
  if (target <= samples_done_) return;
  std::vector<int32_t> mix(static_cast<size_t>(target - samples_done_), 0);
  for (auto& [id, source] : sources_) source(samples_done_, mix);
  std::vector<int16_t> out(mix.size());
  std::transform(mix.begin(), mix.end(), out.begin(),
                 [](int32_t v) { return static_cast<int16_t>(std::clamp(v, -32768, 32767)); });
  samples_done_ = target;
  if (sink_) sink_(out);
}

}  // namespace platform
