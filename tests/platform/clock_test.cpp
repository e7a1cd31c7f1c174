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
  EXPECT_EQ(clock.NextShowingEventTime(), std::nullopt);
  clock.At(50, [] {}, Clock::Effect::kQuiet);
  EXPECT_EQ(clock.NextShowingEventTime(), std::nullopt);
  EXPECT_EQ(clock.NextEventTime(), 50u);
}

TEST(ClockTest, ChargesCarryFractionsOfAMicrosecond) {
  Clock clock;
  for (int i = 0; i < 25; ++i) clock.ChargeNs(100);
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
  EXPECT_EQ(n, 2);
}

}  // namespace
}  // namespace platform
