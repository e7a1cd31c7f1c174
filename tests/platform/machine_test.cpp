#include "platform/machine/machine.h"

#include <gtest/gtest.h>

#include <functional>

namespace platform {
namespace {

// The calibration loop of a busy-waiting program: count passes while the BIOS tick
// byte keeps its value.
int32_t CountPassesInOneTick(Machine& m) {
  const uint8_t t0 = m.Peek(0x40, 0x6C);
  uint8_t last = t0;
  while ((last = m.Peek(0x40, 0x6C)) == t0) {
  }
  int32_t count = 0;
  while (m.Peek(0x40, 0x6C) == last) ++count;
  return count;
}

TEST(MachineTest, BusyWaitCalibrationCountsTheSameOnEveryRun) {
  MachineSettings s;
  Machine a(s);
  Machine b(s);
  const int32_t na = CountPassesInOneTick(a);
  const int32_t nb = CountPassesInOneTick(b);
  EXPECT_EQ(na, nb);
  // One pass is one read of about a microsecond: a tick of 54.9 ms holds about 54900.
  EXPECT_GT(na, 54000);
  EXPECT_LT(na, 55500);
}

TEST(MachineTest, TheTickCountAdvancesEighteenTimesASecondAndWrapsAtMidnight) {
  MachineSettings s;
  s.time_of_day_s = 86399.0;
  Machine m(s);
  const uint32_t start = m.timer().ticks();
  EXPECT_EQ(start, 1573021u);
  m.clock().AdvanceTo(2000000);
  EXPECT_LT(m.timer().ticks(), 30u);
  EXPECT_EQ(m.Peek(0x40, 0x70), 1);  // the midnight flag
  EXPECT_LT(m.TimeOfDay(), 2.0f);
}

TEST(MachineTest, TimeOfDayChangesOnlyAtTicks) {
  MachineSettings s;
  Machine m(s);
  // 12:00:00 is tick 786520.
  EXPECT_EQ(m.timer().ticks(), 786520u);
  EXPECT_EQ(m.TimeOfDay(), static_cast<float>(786520 * 65536.0 / 1193180));
  const float t0 = m.TimeOfDay();
  m.clock().AdvanceTo(10000);
  EXPECT_EQ(m.TimeOfDay(), t0);
  m.clock().AdvanceTo(60000);
  EXPECT_GT(m.TimeOfDay(), t0);
}

TEST(MachineTest, UnclaimedPortsReadFFAndTheRetraceBitComesFromTheClock) {
  MachineSettings s;
  Machine m(s);
  EXPECT_EQ(m.In(0x300), 0xFF);
  int in_retrace = 0;
  for (int i = 0; i < 20000; ++i) in_retrace += (m.In(0x3DA) & 8) != 0;
  // 20 ms of reads at 70 Hz cross one retrace of 600 us.
  EXPECT_GT(in_retrace, 400);
  EXPECT_LT(in_retrace, 1300);
}

// Each read of hardware state costs the same one microsecond, whichever device answers.
TEST(MachineTest, EveryHardwareReadCostsOneMicrosecond) {
  struct Read {
    const char* what;
    std::function<void(Machine&)> read;
  };
  const Read reads[] = {
      {"unclaimed port", [](Machine& m) { m.In(0x300); }},
      {"input status port", [](Machine& m) { m.In(0x3DA); }},
      {"DAC data port", [](Machine& m) { m.In(0x3C9); }},
      {"BIOS tick byte", [](Machine& m) { m.Peek(0x40, 0x6C); }},
      {"time of day", [](Machine& m) { m.TimeOfDay(); }},
  };
  for (const Read& r : reads) {
    MachineSettings s;
    Machine m(s);
    const uint64_t before = m.clock().now_us();
    for (int i = 0; i < 1000; ++i) r.read(m);
    EXPECT_EQ(m.clock().now_us() - before, 1000u) << r.what;
  }
}

TEST(MachineTest, DacPortsSetThePaletteSixBitsAComponent) {
  MachineSettings s;
  Machine m(s);
  m.screen().SetMode(13);
  m.Out(0x3C8, 7);
  m.Out(0x3C9, 63);
  m.Out(0x3C9, 0xFF);
  m.Out(0x3C9, 1);
  m.Out(0x3C9, 5);  // the index stepped on to 8
  m.Out(0x3C9, 6);
  m.Out(0x3C9, 7);
  EXPECT_EQ(m.screen().Dac(7), (std::array<uint8_t, 3>{63, 63, 1}));
  EXPECT_EQ(m.screen().Dac(8), (std::array<uint8_t, 3>{5, 6, 7}));
  m.Out(0x3C7, 7);
  EXPECT_EQ(m.In(0x3C9), 63);
}

TEST(MachineTest, TheRomFontIsInMemory) {
  MachineSettings s;
  Machine m(s);
  // Code 219 lies beyond the ROM's first half; code 'A' is there.
  bool any = false;
  for (int r = 0; r < 8; ++r) any |= m.Peek(0xF000, static_cast<uint16_t>(0xFA6E + 'A' * 8 + r)) != 0;
  EXPECT_TRUE(any);
}

}  // namespace
}  // namespace platform
