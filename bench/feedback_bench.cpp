// The animation's frame transform on the host, headless: the clear, the text, the maps,
// the zoom, the copy, the smoothing and the put of one frame, against a plain pass over
// the same 64004 bytes (a copy of one buffer into the other), the most any frame could
// reach. Both count frames a second.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "feedback/feedback.h"
#include "platform/machine/machine.h"

namespace {

void BM_FeedbackFrameTransform(benchmark::State& state) {
  platform::Machine machine{platform::MachineSettings{}};
  feedback::Feedback program(machine);
  program.StartUp();
  for (auto _ : state) {
    program.StampAndEnlarge();
    program.SmoothFrame();
    program.ShowFrame();
    benchmark::DoNotOptimize(program.frame_buffer().data());
  }
  state.counters["frames_per_s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FeedbackFrameTransform)->Unit(benchmark::kMicrosecond);

void BM_PlainPassOverAFrameBuffer(benchmark::State& state) {
  std::vector<uint8_t> from(feedback::kBufferBytes, 1);
  std::vector<uint8_t> to(feedback::kBufferBytes, 0);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), from.size());
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
    ++from[0];
  }
  state.counters["frames_per_s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PlainPassOverAFrameBuffer)->Unit(benchmark::kMicrosecond);

}  // namespace
