#include "platform/sound/speaker.h"

#include <cmath>

#include "platform/machine/clock.h"
#include "platform/machine/costs.h"
#include "platform/machine/error.h"
#include "platform/devices/timer.h"
#include "platform/sound/mixer.h"

namespace platform {

namespace {

// Timer cycles to microseconds, to the nearest microsecond.
uint64_t CyclesToUs(uint64_t cycles) {
  return (cycles * 1000000ull + Timer::kInputHz / 2) / Timer::kInputHz;
}

// The first sample at or after emulated time `us`: sample n lies at n / 44100 s.
uint64_t FirstSampleAt(uint64_t us) {
  return (us * Mixer::kRateHz + 999999ull) / 1000000ull;
}

}  // namespace

Speaker::Speaker(Clock& clock, Mixer& mixer) : clock_(clock), mixer_(mixer) {
  source_id_ = mixer_.AddSource([this](uint64_t first, std::span<int32_t> out) { Render(first, out); });
}

Speaker::~Speaker() { mixer_.RemoveSource(source_id_); }

uint64_t Speaker::QueueEndUs() const { return anchor_us_ + CyclesToUs(cycles_after_anchor_); }

bool Speaker::busy() const { return clock_.now_us() < QueueEndUs(); }

void Speaker::WaitForQueue() {
  const uint64_t end_us = QueueEndUs();
  if (clock_.now_us() < end_us) clock_.AdvanceTo(end_us);
}

void Speaker::WaitForRoom(size_t count) {
  for (;;) {
    size_t pending = 0;
    uint64_t oldest_end_us = 0;
    for (const Tone& t : tones_) {
      if (t.end_us <= clock_.now_us()) continue;
      if (pending == 0) oldest_end_us = t.end_us;
      ++pending;
    }
    if (pending < count) return;
    clock_.AdvanceTo(oldest_end_us);
  }
}

void Speaker::Queue(double frequency_hz, uint64_t sound_cycles, uint64_t total_cycles) {
  // Tones that have played and been mixed are no longer needed.
  const uint64_t mixed = mixer_.samples_done();
  while (!tones_.empty() && FirstSampleAt(tones_.front().end_us) <= mixed) tones_.pop_front();

  // A tone queued while the last one still sounds (or the moment it ends) follows it on
  // the same time line; on an idle speaker it starts now.
  if (clock_.now_us() > QueueEndUs()) {
    anchor_us_ = clock_.now_us();
    cycles_after_anchor_ = 0;
  }
  Tone tone;
  tone.start_us = QueueEndUs();
  tone.sound_end_us = anchor_us_ + CyclesToUs(cycles_after_anchor_ + sound_cycles);
  cycles_after_anchor_ += total_cycles;
  tone.end_us = QueueEndUs();
  tone.frequency_hz = frequency_hz;
  if (tone.end_us > tone.start_us) tones_.push_back(tone);
}

void Speaker::Sound(double frequency_hz, double ticks) {
  clock_.ChargeNs(cost::kHardwareReadNs);
  const bool audible = frequency_hz >= kLowestHz && frequency_hz <= kHighestHz;
  if (!(frequency_hz == 0 || audible) || !(ticks >= 0 && ticks <= kLongestTicks)) {
    Fail(ErrorCode::kIllegalFunctionCall);
  }
  WaitForQueue();
  const auto cycles = static_cast<uint64_t>(std::llround(ticks * static_cast<double>(kCyclesPerTick)));
  if (cycles > 0) Queue(frequency_hz, cycles, cycles);
}

void Speaker::Play(std::string_view music) {
  clock_.ChargeNs(cost::kHardwareReadNs);
  const std::vector<MusicNote> notes = ParseMusic(music, settings_);
  for (const MusicNote& note : notes) {
    if (note.background) WaitForRoom(kBackgroundNotes);
    Queue(note.frequency_hz, note.sound_cycles, note.total_cycles);
  }
  if (!settings_.background) WaitForQueue();
}

void Speaker::Beep() {
  clock_.ChargeNs(cost::kHardwareReadNs);
  WaitForQueue();
  Queue(kBellHz, kBellCycles, kBellCycles);
  WaitForQueue();
}

void Speaker::Render(uint64_t first_sample, std::span<int32_t> out) {
  const uint64_t end_sample = first_sample + out.size();
  for (const Tone& tone : tones_) {
    if (tone.frequency_hz <= 0) continue;
    const uint64_t from = std::max(first_sample, FirstSampleAt(tone.start_us));
    const uint64_t to = std::min(end_sample, FirstSampleAt(tone.sound_end_us));
    // Half periods since the tone began: the wave starts high and turns at each one.
    const double half_periods_per_unit = 2.0 * tone.frequency_hz / (1e6 * Mixer::kRateHz);
    const uint64_t start_units = tone.start_us * Mixer::kRateHz;
    for (uint64_t n = from; n < to; ++n) {
      const double since_start = static_cast<double>(n * 1000000ull - start_units);
      const auto half = static_cast<uint64_t>(since_start * half_periods_per_unit);
      out[n - first_sample] += (half % 2 == 0) ? kAmplitude : -kAmplitude;
    }
  }
}

}  // namespace platform
