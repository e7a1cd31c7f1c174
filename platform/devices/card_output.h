#pragma once
// What the sound card's converter plays, as the machine's mix hears it. The card hands
// over each frame at the microsecond it was fetched, already scaled by the mixer's
// volumes and folded to mono; the output moves from the value it had to the frame's
// value over one frame period (a linear step, which takes the card's rate to the mix's
// 44100 Hz without the edges of a staircase) and holds it until the next frame. When
// the card stops playing (the end of a transfer, a stall, a pause, the speaker off, a
// reset) the output glides to silence over kFadeUs, so that neither the short gap
// between two single-cycle blocks nor the end of a sound clicks; a transfer that goes
// on across a block's end plays on without a seam.

#include <cstdint>
#include <deque>
#include <span>

namespace platform {

class Mixer;

class CardOutput {
 public:
  // How long the output takes to fall silent.
  static constexpr double kFadeUs = 5000;

  explicit CardOutput(Mixer& mixer);
  ~CardOutput();
  CardOutput(const CardOutput&) = delete;
  CardOutput& operator=(const CardOutput&) = delete;

  // The converter takes `value` (16-bit full scale) from `at_us`, reached after
  // `period_us`.
  void Frame(uint64_t at_us, double value, double period_us);
  // The converter falls silent from `at_us`; nothing when it already is.
  void Silence(uint64_t at_us);

 private:
  // From `start_us` the output goes from `from` to `to` in `ramp_us`, then holds.
  struct Segment {
    uint64_t start_us = 0;
    double from = 0;
    double to = 0;
    double ramp_us = 1;
  };
  static double ValueAt(const Segment& s, double at_us);
  void Push(uint64_t at_us, double to, double ramp_us);
  // The mixer's source: adds the output for samples [first, first + out.size()).
  void Render(uint64_t first_sample, std::span<int32_t> out);

  Mixer& mixer_;
  int source_id_ = 0;
  std::deque<Segment> segments_;
  bool silent_ = true;
};

}  // namespace platform
