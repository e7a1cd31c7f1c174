// The movement keys from the start position: turns, steps forward and back with only the
// target cell tested, the tone on a wall and the beep on any other key.

#include <gtest/gtest.h>

#include <vector>

#include "platform/machine/machine.h"
#include "tunnelvix/walk_demo.h"

namespace {

using tunnelvix::kKeyDown;
using tunnelvix::kKeyLeft;
using tunnelvix::kKeyRight;
using tunnelvix::kKeyUp;

class WalkKeys : public ::testing::Test {
 protected:
  void SetUp() override {
    demo.PrepareData();
    machine.screen().SetMode(7);
    machine.screen().SetPages(1, 0);
  }
  std::vector<uint8_t> Shown() { return machine.screen().Render().pixels; }

  platform::Machine machine{platform::MachineSettings{}};
  tunnelvix::WalkDemo demo{machine};
};

TEST_F(WalkKeys, UpArrowStepsThreeTenthsOfACellTowardsRowOne) {
  demo.HandleKey(kKeyUp);
  EXPECT_EQ(demo.x(), 9.0f);
  EXPECT_EQ(demo.y(), 10.7f);
  // The new view is drawn on page 1 and shown; page 0 is drawn on next.
  EXPECT_EQ(demo.visible_page(), 1);
  EXPECT_EQ(demo.drawing_page(), 0);
  EXPECT_EQ(machine.screen().visible_page(), 1);
  EXPECT_EQ(machine.screen().active_page(), 0);
  EXPECT_EQ(demo.background_page(), 3);
  EXPECT_EQ(demo.other_background_page(), 2);
  EXPECT_FALSE(machine.speaker().busy());
}

TEST_F(WalkKeys, UpArrowFacingColumnOneStepsAlongX) {
  for (int turn = 0; turn < 18; ++turn) demo.HandleKey(kKeyLeft);
  ASSERT_EQ(demo.heading(), 90);
  demo.HandleKey(kKeyUp);
  EXPECT_EQ(demo.x(), 8.7f);
  EXPECT_EQ(demo.y(), 11.0f);
}

TEST_F(WalkKeys, DownArrowBacksOffUntilTheWallStopsItWithATone) {
  demo.HandleKey(kKeyDown);
  EXPECT_EQ(demo.x(), 9.0f);
  EXPECT_EQ(demo.y(), 11.3f);
  EXPECT_EQ(demo.heading(), 0);
  const std::vector<uint8_t> before = Shown();
  const int visible = demo.visible_page();
  const uint64_t changes = machine.screen().changes();

  // 11.6 lies in row 12, the outer ring.
  demo.HandleKey(kKeyDown);
  EXPECT_EQ(demo.y(), 11.3f);
  EXPECT_TRUE(machine.speaker().busy());
  EXPECT_EQ(demo.visible_page(), visible);
  EXPECT_EQ(machine.screen().changes(), changes);
  EXPECT_EQ(Shown(), before);
}

TEST_F(WalkKeys, TheViewerWalksUpToTheEdgeOfItsFloorCell) {
  for (int step = 0; step < 31; ++step) demo.HandleKey(kKeyUp);
  // 31 steps of 0.3 from row 11 end near 1.7, in row 2 and 0.2 from the ring; the next
  // step would land in row 1 and is refused.
  EXPECT_NEAR(demo.y(), 1.7f, 0.001f);
  EXPECT_FALSE(machine.speaker().busy());
  demo.HandleKey(kKeyUp);
  EXPECT_NEAR(demo.y(), 1.7f, 0.001f);
  EXPECT_TRUE(machine.speaker().busy());
}

struct TurnCase {
  std::vector<int16_t> keys;
  int heading = 0;
};

TEST_F(WalkKeys, TurnsGoFiveDegreesAndWrapAtAFullCircle) {
  const TurnCase cases[] = {
      {{kKeyLeft}, 5},
      {{kKeyRight}, 355},
      {{kKeyRight, kKeyRight}, 350},
      {{kKeyLeft, kKeyRight}, 0},
      {std::vector<int16_t>(72, kKeyLeft), 0},
      {std::vector<int16_t>(73, kKeyRight), 355},
  };
  for (const TurnCase& c : cases) {
    tunnelvix::WalkDemo fresh(machine);
    fresh.PrepareData();
    for (int16_t key : c.keys) fresh.HandleKey(key);
    EXPECT_EQ(fresh.heading(), c.heading) << c.keys.size() << " keys";
    EXPECT_EQ(fresh.x(), 9.0f);
    EXPECT_EQ(fresh.y(), 11.0f);
  }
}

TEST_F(WalkKeys, AnyOtherKeyBeepsAndRedrawsNothing) {
  // Letters, Enter, Space, F1 (-59), Home (-71).
  const int16_t keys[] = {'a', 'Z', 13, 32, -59, -71};
  for (int16_t key : keys) {
    const uint64_t start_us = machine.clock().now_us();
    const uint64_t changes = machine.screen().changes();
    demo.HandleKey(key);
    // The console bell sounds for a quarter of a second before the key loop goes on.
    EXPECT_GE(machine.clock().now_us() - start_us, 240000u) << key;
    EXPECT_EQ(machine.screen().changes(), changes) << key;
    EXPECT_EQ(demo.visible_page(), 0) << key;
    EXPECT_EQ(demo.heading(), 0) << key;
    EXPECT_EQ(demo.y(), 11.0f) << key;
  }
}

}  // namespace
