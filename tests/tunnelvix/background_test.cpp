// The two background pages painted at start-up: one sky for both, each with its own
// ground speckle.

#include <gtest/gtest.h>

#include <vector>

#include "platform/machine/machine.h"
#include "tunnelvix/walk_demo.h"

namespace {

namespace colour = platform::colour;

std::vector<int> PagePixels(platform::Screen& screen, int page) {
  const int active = screen.active_page();
  const int visible = screen.visible_page();
  screen.SetPages(page, visible);
  std::vector<int> out;
  out.reserve(320 * 200);
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) out.push_back(screen.Point(x, y));
  }
  screen.SetPages(active, visible);
  return out;
}

class Backgrounds : public ::testing::Test {
 protected:
  void SetUp() override {
    machine.random().Seed(machine.TimeOfDay());
    demo.PrepareData();
    machine.screen().SetMode(7);
    demo.DrawBackground();
    sky_and_ground[0] = PagePixels(machine.screen(), 2);
    sky_and_ground[1] = PagePixels(machine.screen(), 3);
  }
  int At(int page, int x, int y) const { return sky_and_ground[page - 2][static_cast<size_t>(y) * 320 + x]; }

  platform::Machine machine{platform::MachineSettings{}};
  tunnelvix::WalkDemo demo{machine};
  std::vector<int> sky_and_ground[2];
};

TEST_F(Backgrounds, PageZeroIsLeftActiveAndVisible) {
  EXPECT_EQ(machine.screen().mode(), 7);
  EXPECT_EQ(machine.screen().active_page(), 0);
  EXPECT_EQ(machine.screen().visible_page(), 0);
}

TEST_F(Backgrounds, BothPagesShareTheSkyAboveRowOneHundred) {
  for (int y = 0; y < 100; ++y) {
    for (int x = 0; x < 320; ++x) {
      ASSERT_EQ(At(2, x, y), At(3, x, y)) << x << ", " << y;
    }
  }
}

TEST_F(Backgrounds, SkyHoldsTheSunAndTheBuilding) {
  for (int page : {2, 3}) {
    SCOPED_TRACE(page);
    // The sun is drawn after the clouds and filled up to its yellow outline, over any
    // cloud behind it.
    EXPECT_EQ(At(page, 50, 30), colour::kYellow);
    EXPECT_EQ(At(page, 60, 30), colour::kYellow);
    EXPECT_EQ(At(page, 50, 22), colour::kYellow);
    // The building: dark grey inside, black edges and middle line, dark grey bottom edge.
    EXPECT_EQ(At(page, 200, 50), colour::kBlack);
    EXPECT_EQ(At(page, 240, 50), colour::kBlack);
    EXPECT_EQ(At(page, 219, 50), colour::kBlack);
    EXPECT_EQ(At(page, 220, 15), colour::kBlack);
    EXPECT_EQ(At(page, 210, 99), colour::kDarkGrey);
    EXPECT_EQ(At(page, 230, 99), colour::kDarkGrey);
    int lights = 0;
    int grey = 0;
    for (int y = 16; y < 100; ++y) {
      for (int x = 201; x <= 239; ++x) {
        if (x == 219) continue;
        lights += At(page, x, y) == colour::kYellow;
        grey += At(page, x, y) == colour::kDarkGrey;
      }
    }
    EXPECT_GE(lights, 1);
    EXPECT_LE(lights, 20);
    EXPECT_GT(grey, 2500);
    // Below the lowest cloud and beside the building the sky is plain cyan.
    for (int x : {0, 100, 150, 199, 241, 260, 319}) EXPECT_EQ(At(page, x, 96), colour::kCyan) << x;
  }
}

TEST_F(Backgrounds, GroundIsBrownSpeckleThatDiffersBetweenThePages) {
  int brown[2] = {0, 0};
  int different = 0;
  for (int y = 100; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) {
      for (int page : {2, 3}) {
        const int c = At(page, x, y);
        ASSERT_TRUE(c == colour::kBlack || c == colour::kBrown) << x << ", " << y;
        brown[page - 2] += c == colour::kBrown;
      }
      different += At(2, x, y) != At(3, x, y);
    }
  }
  // About half of the 32,000 pixels of each page are brown, and about half differ.
  for (int count : brown) {
    EXPECT_GT(count, 14000);
    EXPECT_LT(count, 18000);
  }
  EXPECT_GT(different, 14000);
}

}  // namespace
