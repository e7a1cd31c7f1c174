// The screen path: drawing a whole frame and turning it into the picture a backend shows,
// and the put of a full-screen block.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/machine/clock.h"
#include "platform/machine/memory.h"
#include "platform/video/screen.h"

namespace {

void FillAndRender(benchmark::State& state, int mode) {
  platform::Clock clock;
  platform::Memory memory;
  platform::Screen screen(clock, memory);
  screen.SetMode(mode);
  int colour = 0;
  for (auto _ : state) {
    screen.FillBox(0, 0, screen.width() - 1, screen.height() - 1, colour++ & 15);
    platform::Frame f = screen.Render();
    benchmark::DoNotOptimize(f.pixels.data());
  }
}

void BM_Mode13FillAndRender(benchmark::State& state) { FillAndRender(state, 13); }
void BM_Mode12FillAndRender(benchmark::State& state) { FillAndRender(state, 12); }

void BM_Mode13FullScreenPut(benchmark::State& state) {
  platform::Clock clock;
  platform::Memory memory;
  platform::Screen screen(clock, memory);
  screen.SetMode(13);
  std::vector<uint8_t> block(screen.ImageBytes(0, 0, 319, 199));
  screen.Get(0, 0, 319, 199, block);
  for (auto _ : state) screen.Put(0, 0, block, platform::PutAction::kXor);
}

void BM_Mode12FullScreenPut(benchmark::State& state) {
  platform::Clock clock;
  platform::Memory memory;
  platform::Screen screen(clock, memory);
  screen.SetMode(12);
  std::vector<uint8_t> block(screen.ImageBytes(0, 0, 639, 479));
  screen.Get(0, 0, 639, 479, block);
  for (auto _ : state) screen.Put(0, 0, block, platform::PutAction::kCopy);
}

}  // namespace

BENCHMARK(BM_Mode13FillAndRender);
BENCHMARK(BM_Mode12FillAndRender);
BENCHMARK(BM_Mode13FullScreenPut);
BENCHMARK(BM_Mode12FullScreenPut);
