// The cost of emulated time passing while a program waits: an hour of the timed wait,
// headless, with the timer ticking through the BIOS (and through a program's hook of the
// user tick), the retrace and the keyboard's idle steps.
#include <benchmark/benchmark.h>

#include "platform/machine/machine.h"

namespace {

void BM_WaitAnHour(benchmark::State& state) {
  for (auto _ : state) {
    platform::Machine m(platform::MachineSettings{});
    m.console().Sleep(3600);
    benchmark::DoNotOptimize(m.timer().ticks());
  }
}
BENCHMARK(BM_WaitAnHour)->Unit(benchmark::kMillisecond);

void BM_WaitAnHourWithTheUserTickHooked(benchmark::State& state) {
  for (auto _ : state) {
    platform::Machine m(platform::MachineSettings{});
    int ticks = 0;
    platform::Thunk on_tick(m.cpu(), [&ticks] { ++ticks; });
    m.cpu().SetVector(0x1C, on_tick.address());
    m.console().Sleep(3600);
    benchmark::DoNotOptimize(ticks);
    m.UnhookProgram();
  }
}
BENCHMARK(BM_WaitAnHourWithTheUserTickHooked)->Unit(benchmark::kMillisecond);

}  // namespace
