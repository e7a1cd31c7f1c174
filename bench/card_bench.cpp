// A headless run of five seconds of 16-bit stereo sound at 44100 Hz through the sound
// card: every sample fetched by DMA at its microsecond, the consumed stream written to
// its file, the output resampled into the mix, the driver's interrupt every block.
#include <benchmark/benchmark.h>

#include "platform/host/run.h"
#include "support/card_driver.h"
#include "support/temp_folder.h"

namespace {

void BM_FiveSecondsOfSixteenBitStereoAt44100(benchmark::State& state) {
  const test_support::TempFolder folder("card_bench");
  platform::testing::Sound sound;
  sound.bits = 16;
  sound.channels = 2;
  sound.rate_hz = 44100;
  sound.data = platform::testing::PatternBytes(5 * 44100 * 4);
  platform::host::HostOptions options;
  options.card_stream = (folder / "stream.bin").string();
  for (auto _ : state) {
    const platform::host::RunResult r =
        platform::host::RunHeadless(options, {"cardbench", "CARDBENCH"}, [&](platform::Machine& m) {
          platform::testing::CardDriver driver(m, 0x40000);
          driver.Play(sound);
          while (!driver.done()) m.keyboard().WaitForKeyUntil(m.clock().now_us() + 50'000);
          driver.Remove();
        });
    benchmark::DoNotOptimize(r.audio.size());
  }
}
BENCHMARK(BM_FiveSecondsOfSixteenBitStereoAt44100)->Unit(benchmark::kMillisecond);

}  // namespace
