#pragma once
// The machine's sound output: every source (the speaker, later the sound card) adds its
// samples for each stretch of emulated time; the result, 16-bit mono at 44100 Hz, goes
// to the sink that the backend gives (the window's audio device, the capture file).
// Sample n covers emulated time n / 44100 s, so a sound that starts at time t starts at
// sample t x 44100.

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace platform {

class Clock;

class Mixer {
 public:
  static constexpr uint32_t kRateHz = 44100;
  // A source writes (adds) its samples for [first_sample, first_sample + out.size()).
  using Source = std::function<void(uint64_t first_sample, std::span<int32_t> out)>;
  using Sink = std::function<void(std::span<const int16_t> samples)>;

  explicit Mixer(Clock& clock);

  // Adds a source; returns its number for RemoveSource.
  int AddSource(Source source);
  void RemoveSource(int id);
  // Where finished samples go; without a sink they are dropped (the sources still render
  // them, so that they let go of what has played).
  void SetSink(Sink sink) { sink_ = std::move(sink); }
  // Renders every sample up to the clock's present time and hands it to the sink.
  void Flush();
  // Samples rendered so far.
  uint64_t samples_done() const { return samples_done_; }

 private:
  Clock& clock_;
  std::vector<std::pair<int, Source>> sources_;
  int next_id_ = 1;
  uint64_t samples_done_ = 0;
  Sink sink_;
};

}  // namespace platform
