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
