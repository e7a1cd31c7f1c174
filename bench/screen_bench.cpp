// The screen path: drawing a whole frame and turning it into the picture a backend shows,
// and the put of a full-screen block with each action against a memory copy of it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <cstring>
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

// A full-screen put with one action, beside a plain memory copy of the block's bytes:
// `times_memcpy` is how many copies of the block one put costs on this machine.
void FullScreenPut(benchmark::State& state, int mode, platform::PutAction action) {
  platform::Clock clock;
  platform::Memory memory;
  platform::Screen screen(clock, memory);
  screen.SetMode(mode);
  const int w = screen.width();
  const int h = screen.height();
  // A picture of many colours, so that every action has work to do.
  for (int y = 0; y < h; ++y) screen.Line(0, y, w - 1, y, (y * 7) % screen.info().colours);
  std::vector<uint8_t> block(screen.ImageBytes(0, 0, w - 1, h - 1));
  screen.Get(0, 0, w - 1, h - 1, block);

  // Both timed the same way: the best of 20 runs of 200, so that a busy machine
  // disturbs neither.
  auto best_ns = [](const std::function<void()>& work) {
    double best = 1e18;
    for (int run = 0; run < 20; ++run) {
      const auto start = std::chrono::steady_clock::now();
      for (int i = 0; i < 200; ++i) work();
      best = std::min(best, std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() / 200);
    }
    return best;
  };
  std::vector<uint8_t> copy(block.size());
  const double copy_ns = best_ns([&] {
    std::memcpy(copy.data(), block.data(), block.size());
    benchmark::ClobberMemory();
  });
  const double put_ns = best_ns([&] {
    screen.Put(0, 0, block, action);
    benchmark::ClobberMemory();
  });
  for (auto _ : state) {
    screen.Put(0, 0, block, action);
    benchmark::ClobberMemory();
  }
  state.counters["block_bytes"] = static_cast<double>(block.size());
  state.counters["memcpy_us"] = copy_ns / 1000;
  state.counters["put_us"] = put_ns / 1000;
  state.counters["times_memcpy"] = put_ns / copy_ns;
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(block.size()));
}

void BM_FullScreenPut(benchmark::State& state) {
  FullScreenPut(state, static_cast<int>(state.range(0)), static_cast<platform::PutAction>(state.range(1)));
}

}  // namespace

BENCHMARK(BM_Mode13FillAndRender);
BENCHMARK(BM_Mode12FillAndRender);
// Modes 13 and 12, each with copy (PSET), inverted copy, AND, OR and XOR.
BENCHMARK(BM_FullScreenPut)
    ->ArgNames({"mode", "action"})
    ->ArgsProduct({{13, 12}, {0, 1, 2, 3, 4}})
    ->Unit(benchmark::kMicrosecond);
