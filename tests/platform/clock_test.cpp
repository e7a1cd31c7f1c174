/*
 * Checks a clock of simulated microseconds that moves only when told to, by a charge of work, an
 * advance to a time or a jump to the next event. Events due on the way run as the clock passes
 * them. A safe-point hook runs after an event has asked for it, and time it spends is added to an
 * interrupted charge.
 */
#include "platform/machine/clock.h"

#include <gtest/gtest.h>

#include <vector>

namespace platform {
namespace {

TEST(ClockTest, EventsFireInTimeOrderAndSchedulingOrderAtEqualTimes) {
  Clock clock;
  std::vector<int> fired;
  clock.At(50, [&] { fired.push_back(2); });
  clock.At(10, [&] { fired.push_back(1); });
  clock.At(50, [&] { fired.push_back(3); });
  clock.AdvanceTo(49);
  // Time 50 is not reached at 49; at 50 it is, since AdvanceTo includes its end.
  EXPECT_EQ(fired, std::vector<int>({1}));
  clock.AdvanceTo(50);
  EXPECT_EQ(fired, std::vector<int>({1, 2, 3}));
  EXPECT_EQ(clock.now_us(), 50u);
}

TEST(ClockTest, TheNextShowingEventPassesOverQuietOnes) {
  Clock clock;
  clock.At(10, [] {}, Clock::Effect::kQuiet);
  const auto cancelled = clock.At(20, [] {});
  clock.At(30, [] {}, Clock::Effect::kQuiet);
  clock.At(40, [] {});
  EXPECT_EQ(clock.NextEventTime(), 10u);
  EXPECT_EQ(clock.NextShowingEventTime(), 20u);
  clock.Cancel(cancelled);
  EXPECT_EQ(clock.NextShowingEventTime(), 40u);
  clock.AdvanceTo(40);
  // Only the quiet event at 30 lay between, and it has run; nothing is left.
  EXPECT_EQ(clock.NextShowingEventTime(), std::nullopt);
  clock.At(50, [] {}, Clock::Effect::kQuiet);
  EXPECT_EQ(clock.NextShowingEventTime(), std::nullopt);
  EXPECT_EQ(clock.NextEventTime(), 50u);
}

TEST(ClockTest, ChargesCarryFractionsOfAMicrosecond) {
  Clock clock;
  for (int i = 0; i < 25; ++i) clock.ChargeNs(100);
  // 25 charges of 100 ns make 2500 ns: 2 us show and 500 ns are kept, which the next 500 ns
  // complete to 3.
  EXPECT_EQ(clock.now_us(), 2u);
  clock.ChargeNs(500);
  EXPECT_EQ(clock.now_us(), 3u);
}

TEST(ClockTest, JumpToNextEventAndCancel) {
  Clock clock;
  bool a = false;
  auto id = clock.At(100, [&] { a = true; });
  clock.At(200, [] {});
  clock.Cancel(id);
  EXPECT_TRUE(clock.AdvanceToNextEvent());
  EXPECT_FALSE(a);
  // The cancelled event at 100 is no stop on the way; the jump goes straight to 200.
  EXPECT_EQ(clock.now_us(), 200u);
  EXPECT_FALSE(clock.AdvanceToNextEvent());
}

TEST(ClockTest, AnEventMayScheduleAnotherAtTheSameTime) {
  Clock clock;
  int n = 0;
  clock.At(5, [&] {
    ++n;
    clock.At(5, [&] { ++n; });
  });
  clock.AdvanceTo(5);
  // Both run in one AdvanceTo, so the events due must be looked up again after each one.
  EXPECT_EQ(n, 2);
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

TEST(ClockTest, ASafePointRunsOnlyWhenAskedForAfterTheEventThatAsked) {
  Clock clock;
  std::vector<uint64_t> at;
  clock.SetSafePointHook([&] { at.push_back(clock.now_us()); });
  clock.ChargeNs(5000);
  EXPECT_TRUE(at.empty());
  clock.At(12, [&] { clock.RequestSafePoint(); });
  // The charge runs from 5 to 25 us and passes the event at 12.
  clock.ChargeNs(20000);
  // At the event's own time, in the middle of the charge.
  EXPECT_EQ(at, std::vector<uint64_t>({12}));
  clock.RequestSafePoint();
  clock.ChargeNs(1);  // even a charge below a microsecond is a safe point
  EXPECT_EQ(at.size(), 2u);
}

TEST(ClockTest, TimeSpentAtASafePointLengthensTheChargeItInterrupted) {
  Clock clock;
  bool in_hook = false;
  clock.SetSafePointHook([&] {
    // The hook's own charge is a safe point too, so the flag keeps the hook from doing its work
    // again inside itself.
    if (in_hook) return;
    in_hook = true;
    clock.ChargeNs(300000);  // a handler's own 300 us
    in_hook = false;
  });
  clock.At(100, [&] { clock.RequestSafePoint(); });
  clock.ChargeNs(1000000);
  // 1000 us of work and the 300 us handler that ran in its middle.
  EXPECT_EQ(clock.now_us(), 1300u);
  // A jump to a fixed time is not lengthened.
  clock.At(1400, [&] { clock.RequestSafePoint(); });
  clock.AdvanceTo(2000);
  // The hook takes the clock from 1400 to 1700, and the advance still ends at 2000.
  EXPECT_EQ(clock.now_us(), 2000u);
}

}  // namespace
}  // namespace platform
