/*
 * Turns the card's timed output changes into a queue of linear ramps and samples them for the mix.
 * Frame and Silence append through Push; Render, which the constructor registers with the mixer,
 * adds the values to the buffer and drops ramps that a later one has replaced. The ramp in force
 * stays queued, since the next Push starts from its value.
 */
#include "platform/devices/card_output.h"

#include <algorithm>
#include <cmath>

#include "platform/sound/mixer.h"

namespace platform {

CardOutput::CardOutput(Mixer& mixer) : mixer_(mixer) {
  source_id_ = mixer_.AddSource([this](uint64_t first, std::span<int32_t> out) { Render(first, out); });
}

CardOutput::~CardOutput() { mixer_.RemoveSource(source_id_); }

double CardOutput::ValueAt(const Segment& s, double at_us) {
  const double done = std::clamp((at_us - static_cast<double>(s.start_us)) / s.ramp_us, 0.0, 1.0);
  return s.from + (s.to - s.from) * done;
}

void CardOutput::Push(uint64_t at_us, double to, double ramp_us) {
  ramp_us = std::max(ramp_us, 1.0);
  // An earlier time is folded in too, which keeps the start times strictly rising, as Render's
  // forward search needs.
  if (!segments_.empty() && at_us <= segments_.back().start_us) {
    // A second change in the same microsecond replaces the first.
    segments_.back().to = to;
    segments_.back().ramp_us = ramp_us;
    return;
  }
  // Starting from the value reached so far avoids a jump: a ramp from 0 to 100 over 50 us, cut off
  // after 25 us, hands on 50.
  const double from = segments_.empty() ? 0.0 : ValueAt(segments_.back(), static_cast<double>(at_us));
  segments_.push_back(Segment{at_us, from, to, ramp_us});
}

void CardOutput::Frame(uint64_t at_us, double value, double period_us) {
  Push(at_us, value, period_us);
  silent_ = false;
}

void CardOutput::Silence(uint64_t at_us) {
  // A repeated call must not push again, or the fade would start over from its current value and
  // last longer.
  if (silent_) return;
  Push(at_us, 0.0, kFadeUs);
  silent_ = true;
}

void CardOutput::Render(uint64_t first_sample, std::span<int32_t> out) {
  if (segments_.empty()) return;
  size_t current = 0;
  for (size_t i = 0; i < out.size(); ++i) {
    const double at_us = static_cast<double>(first_sample + i) * 1e6 / Mixer::kRateHz;
    while (current + 1 < segments_.size() && static_cast<double>(segments_[current + 1].start_us) <= at_us) {
      ++current;
    }
    if (at_us < static_cast<double>(segments_[current].start_us)) continue;
    out[i] += static_cast<int32_t>(std::lround(ValueAt(segments_[current], at_us)));
  }
  // What lies wholly before the last sample rendered is done with.
  segments_.erase(segments_.begin(), segments_.begin() + static_cast<std::ptrdiff_t>(current));
  // A silent output holds nothing.
  if (silent_ && segments_.size() == 1) {
    const double last_us = static_cast<double>(first_sample + out.size()) * 1e6 / Mixer::kRateHz;
    // The queue may be emptied only once the fade has ended, because Push takes an empty queue as
    // a value of 0.
    if (ValueAt(segments_.front(), last_us) == 0.0 && last_us >= segments_.front().start_us + segments_.front().ramp_us) {
      segments_.clear();
    }
  }
}

}  // namespace platform
