// The refill when the card's interrupt comes while the program is inside DOS, which the
// handler must not enter again: every half is still refilled in time, for the fastest
// formats, whether the program waits at DOS's console or makes short DOS calls just as
// the blocks end. (The headless machine ends a run whose handler re-enters DOS.)
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "card_run.h"
#include "platform/dos/int21.h"
#include "start/sound.h"
#include "wave_fixture.h"

namespace start_test {
namespace {

using Kind = TraceEvent::Kind;
using start::Sound;

struct FormatCase {
  const char* card;
  int16_t bits;
  int16_t channels;
  int32_t rate;
  double bytes_per_second;  // what the card fetches
};

const FormatCase kFormats[] = {
    {"A220 I5 D1 T1", 8, 1, 22050, 1e6 / 45},
    {"A220 I7 D1 T3", 8, 1, 22050, 1e6 / 45},
    {"A220 I10 D3 T2", 8, 2, 22050, 1e6 / 22},
    {"A220 I5 D1 H5 T6", 8, 1, 44100, 44100},
    {"A220 I5 D1 H5 T6", 8, 2, 44100, 88200},
    {"A220 I10 D1 H7 T6", 16, 1, 44100, 88200},
    {"A220 I5 D1 H5 T6", 16, 2, 22050, 88200},
    {"A220 I5 D1 H6 T6", 16, 2, 44100, 176400},
};

std::string FormatName(const FormatCase& f) {
  return std::string(f.card) + ", " + std::to_string(f.bits) + " bits, " + std::to_string(f.channels) +
         " channels at " + std::to_string(f.rate);
}

WaveFixture TwoSeconds(const FormatCase& f) {
  WaveFixture w;
  w.bits = f.bits;
  w.channels = f.channels;
  w.rate = f.rate;
  w.data = Samples(static_cast<size_t>(2 * f.bytes_per_second) & ~size_t{3}, 5);
  return w;
}

TEST(DosRefillTest, HalvesAreRefilledWhileDosWaitsAtTheConsole) {
  for (const FormatCase& f : kFormats) {
    CardRunner runner;
    const WaveFixture w = TwoSeconds(f);
    runner.WriteFile("START.WAV", w.Bytes());
    const CardRun r = runner.Run(f.card, f.card, "wait 3\nkey a\n", [](platform::Machine& m) {
      Sound sound(m);
      std::string name = "start.wav";
      int32_t rate = -1;
      sound.PlayWav(name, rate);
      // Every block ends while DOS is busy with the console: InDOS is set throughout.
      m.dos().ConsoleReadChar();
      sound.StopSound();
    });
    EXPECT_EQ(r.run.exit_code, 0) << FormatName(f) << ": " << r.run.message;
    EXPECT_TRUE(r.stream == w.data) << FormatName(f) << ": " << r.stream.size() << " of " << w.data.size();
    EXPECT_GT(Select(r.trace, Kind::kRaise).size(), 10u) << FormatName(f);
  }
}

// The foreground's own DOS calls, made back to back from a little before each block's end
// to a little after it, so that the card's interrupt comes inside one of them; between
// them the program computes.
TEST(DosRefillTest, HalvesAreRefilledWhenEveryBlockEndsInsideAShortDosCall) {
  for (const FormatCase& f : kFormats) {
    CardRunner runner;
    const WaveFixture w = TwoSeconds(f);
    runner.WriteFile("START.WAV", w.Bytes());
    std::vector<std::pair<uint64_t, uint64_t>> in_dos;
    const CardRun r = runner.Run(f.card, f.card, "", [&](platform::Machine& m) {
      Sound sound(m);
      std::string name = "start.wav";
      int32_t rate = -1;
      sound.PlayWav(name, rate);
      namespace int21 = platform::int21;
      const uint16_t scratch = int21::Allocate(m.cpu(), 1).ax;
      const auto file = static_cast<uint16_t>(m.dos().HandleOpen("START.WAV", 0));
      const start::PlaybackState& s = sound.state();
      const bool words = s.dma_channel >= 4;
      const uint64_t end_us = m.clock().now_us() + 2'500'000;
      while (sound.GetPlayDone() == 0 && m.clock().now_us() < end_us) {
        // Where the transfer is: the channel's count, after clearing its flip-flop.
        m.Out(s.dma_ports.clear_flip_flop, 0);
        const uint8_t low = m.In(s.dma_ports.count);
        const uint8_t high = m.In(s.dma_ports.count);
        const uint32_t count = low | high << 8;
        const uint32_t units = words ? s.transfer_length / 2u : s.transfer_length;
        const uint32_t done = (units - 1 - count) * (words ? 2 : 1);
        const uint32_t to_end = s.block_size - done % s.block_size;
        const double to_end_us = to_end * 1e6 / f.bytes_per_second;
        if (to_end_us > 400) {
          m.ChargeWork(static_cast<uint64_t>((to_end_us - 300) * 25));  // 40 ns an operation
          continue;
        }
        const uint64_t from = m.clock().now_us();
        while (m.clock().now_us() < from + 600) {
          int21::Seek(m.cpu(), file, 0, 0);
          int21::Read(m.cpu(), file, platform::FarPointer{scratch, 0}, 16);
        }
        in_dos.emplace_back(from, m.clock().now_us());
      }
      sound.StopSound();
    });
    EXPECT_EQ(r.run.exit_code, 0) << FormatName(f) << ": " << r.run.message;
    EXPECT_TRUE(r.stream == w.data) << FormatName(f) << ": " << r.stream.size() << " of " << w.data.size();
    // The interrupts did come inside the DOS calls.
    const std::vector<TraceEvent> raises = Select(r.trace, Kind::kRaise);
    size_t inside = 0;
    for (const TraceEvent& e : raises) {
      for (const auto& [from, to] : in_dos) inside += e.us >= from && e.us <= to;
    }
    EXPECT_GT(raises.size(), 10u) << FormatName(f);
    EXPECT_GE(inside + 1, raises.size()) << FormatName(f);
  }
}

}  // namespace
}  // namespace start_test
