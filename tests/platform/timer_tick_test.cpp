// The timer's tick on line 0, through the BIOS's handler at vector 08h and the user
// tick at 1Ch, with programs hooking either.
#include "platform/devices/timer.h"

#include <gtest/gtest.h>

#include "platform/dos/int21.h"
#include "platform/machine/machine.h"
#include "tests/platform/line_device.h"

namespace platform {
namespace {

using testing::TestSettings;

TEST(TimerTickTest, EachTickCountsInTheBiosDataAndCallsTheUserTick) {
  Machine m(TestSettings());
  int user_ticks = 0;
  Thunk on_tick(m.cpu(), [&] { ++user_ticks; });
  int21::SetVector(m.cpu(), 0x1C, on_tick.address());
  const uint32_t start = m.timer().ticks();
  m.clock().AdvanceTo(10'000'000);
  // 10 s at 1193180 / 65536 Hz.
  EXPECT_EQ(m.timer().ticks() - start, 182u);
  EXPECT_EQ(user_ticks, 182);
  // The BIOS sent its end of interrupt each time: nothing stays in service.
  EXPECT_EQ(m.interrupts().in_service(), 0);
}

// A program's own handler at 08h: chaining to the BIOS keeps the count going; one that
// does not chain stops it (and the user tick), as on a PC.
TEST(TimerTickTest, AHandlerAt08hThatChainsKeepsTheCountAndOneThatDoesNotStopsIt) {
  for (const bool chain : {true, false}) {
    Machine m(TestSettings());
    int own = 0;
    int user_ticks = 0;
    Thunk on_user_tick(m.cpu(), [&] { ++user_ticks; });
    int21::SetVector(m.cpu(), 0x1C, on_user_tick.address());
    const FarPointer bios = int21::GetVector(m.cpu(), 0x08);
    Thunk on_timer(m.cpu(), [&] {
      ++own;
      Registers r;
      if (chain) {
        m.cpu().CallInterruptHandler(bios, r);
      } else {
        m.Out(0x20, 0x20);
      }
    });
    int21::SetVector(m.cpu(), 0x08, on_timer.address());
    const uint32_t start = m.timer().ticks();
    m.console().Sleep(1);
    EXPECT_EQ(own, 18) << chain;
    EXPECT_EQ(m.timer().ticks() - start, chain ? 18u : 0u) << chain;
    EXPECT_EQ(user_ticks, chain ? 18 : 0) << chain;
    int21::SetVector(m.cpu(), 0x08, bios);
  }
}

TEST(TimerTickTest, AMaskedTimerLineHoldsOneTickUntilTheUnmask) {
  Machine m(TestSettings());
  const uint32_t start = m.timer().ticks();
  m.Out(0x21, 0xF9);
  m.console().Sleep(1);
  EXPECT_EQ(m.timer().ticks(), start);
  m.Out(0x21, 0xF8);
  EXPECT_EQ(m.timer().ticks(), start + 1);
}

TEST(TimerTickTest, TheCountReturnsToZeroAtMidnightThroughTheHandler) {
  MachineSettings s = TestSettings();
  s.time_of_day_s = 86399.9;
  Machine m(s);
  int user_ticks = 0;
  Thunk on_tick(m.cpu(), [&] { ++user_ticks; });
  int21::SetVector(m.cpu(), 0x1C, on_tick.address());
  m.console().Sleep(0.5);
  EXPECT_LT(m.timer().ticks(), 10u);
  EXPECT_EQ(m.Peek(0x40, 0x70), 1);
  EXPECT_GE(user_ticks, 8);
}

}  // namespace
}  // namespace platform
