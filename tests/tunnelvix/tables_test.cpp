// The maze, the sine and cosine tables and the rays cast through them. The expected
// values were worked out apart from the program, with every stored real rounded to a
// single and every cell found by rounding halves to even.

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>

#include "platform/machine/machine.h"
#include "tunnelvix/walk_demo.h"

namespace {

class WalkData : public ::testing::Test {
 protected:
  void SetUp() override { demo.PrepareData(); }
  platform::Machine machine{platform::MachineSettings{}};
  tunnelvix::WalkDemo demo{machine};
};

uint32_t Bits(float value) { return std::bit_cast<uint32_t>(value); }

struct TableEntry {
  int angle = 0;
  uint32_t sin_bits = 0;
  uint32_t cos_bits = 0;
};

TEST_F(WalkData, TableEntriesAreSinglesOfATenthOfSineAndCosine) {
  const TableEntry entries[] = {
      {-31, 0xbd52f5aa, 0x3daf8c40},  // the first entry, a copy of 329
      {-1, 0xbae4c13d, 0x3dccc4d1},   // a copy of 359
      {0, 0x00000000, 0x3dcccccd},
      {1, 0x3ae4c08f, 0x3dccc4d1},
      {32, 0x3d590e10, 0x3dadae25},
      {45, 0x3d90d0c3, 0x3d90d0c2},
      {90, 0x3dcccccd, 0xb19630f2},   // the cosine of 90 degrees is tiny, not 0
      {180, 0xb21630f2, 0xbdcccccd},
      {270, 0xbdcccccd, 0x30a3e4f1},
      {329, 0xbd52f5aa, 0x3daf8c40},
      {359, 0xbae4c13d, 0x3dccc4d1},  // the last computed entry
      {360, 0x00000000, 0x3dcccccd},  // a copy of 0
      {392, 0x3d590e10, 0x3dadae25},  // the last entry, a copy of 32
  };
  for (const TableEntry& e : entries) {
    SCOPED_TRACE(e.angle);
    EXPECT_EQ(Bits(demo.SinTable(e.angle)), e.sin_bits);
    EXPECT_EQ(Bits(demo.CosTable(e.angle)), e.cos_bits);
  }
}

TEST_F(WalkData, CopiesAtBothEndsRepeatTheComputedEntries) {
  for (int a = tunnelvix::WalkDemo::kFirstAngle; a <= -1; ++a) {
    EXPECT_EQ(Bits(demo.SinTable(a)), Bits(demo.SinTable(a + 360))) << a;
    EXPECT_EQ(Bits(demo.CosTable(a)), Bits(demo.CosTable(a + 360))) << a;
  }
  for (int a = 360; a <= tunnelvix::WalkDemo::kLastAngle; ++a) {
    EXPECT_EQ(Bits(demo.SinTable(a)), Bits(demo.SinTable(a - 360))) << a;
    EXPECT_EQ(Bits(demo.CosTable(a)), Bits(demo.CosTable(a - 360))) << a;
  }
}

TEST_F(WalkData, MazeHasAClosedRingAndTheViewerStartsOnTheFloor) {
  for (int i = 1; i <= tunnelvix::WalkDemo::kGridSize; ++i) {
    EXPECT_NE(demo.MapGrid(i, 1), 0) << i;
    EXPECT_NE(demo.MapGrid(i, 12), 0) << i;
    EXPECT_NE(demo.MapGrid(1, i), 0) << i;
    EXPECT_NE(demo.MapGrid(12, i), 0) << i;
  }
  // Read in order, row by row: corners and the blocks inside.
  EXPECT_EQ(demo.MapGrid(1, 1), 9);
  EXPECT_EQ(demo.MapGrid(12, 1), 1);
  EXPECT_EQ(demo.MapGrid(1, 12), 1);
  EXPECT_EQ(demo.MapGrid(12, 12), 9);
  EXPECT_EQ(demo.MapGrid(3, 3), 2);
  EXPECT_EQ(demo.MapGrid(4, 3), 10);
  EXPECT_EQ(demo.MapGrid(10, 2), 4);
  EXPECT_EQ(demo.MapGrid(10, 3), 12);
  EXPECT_EQ(demo.MapGrid(6, 7), 7);
  EXPECT_EQ(demo.MapGrid(3, 8), 13);
  EXPECT_EQ(demo.MapGrid(3, 9), 5);
  EXPECT_EQ(demo.MapGrid(8, 10), 8);
  EXPECT_EQ(demo.MapGrid(8, 11), 7);
  EXPECT_EQ(demo.MapGrid(10, 6), 0);

  EXPECT_EQ(demo.x(), 9.0f);
  EXPECT_EQ(demo.y(), 11.0f);
  EXPECT_EQ(demo.heading(), 0);
  EXPECT_EQ(demo.MapGrid(9, 11), 0);
}

struct CellCase {
  float x = 0;
  float y = 0;
  int16_t cell = 0;
};

TEST_F(WalkData, CellOfAPointRoundsHalvesToEven) {
  const CellCase cases[] = {
      {9.0f, 11.0f, 0},
      {10.5f, 5.0f, 12},   // 10.5 goes to 10, a wall; rounding up would give floor
      {2.5f, 3.0f, 0},     // 2.5 goes to 2, floor; rounding up would give the block
      {3.5f, 3.0f, 10},    // 3.5 goes to 4
      {9.0f, 11.5f, 1},    // 11.5 goes to 12, the ring
      {9.49f, 10.51f, 0},
      {9.51f, 11.0f, 4},
  };
  for (const CellCase& c : cases) {
    EXPECT_EQ(demo.CellOf(c.x, c.y), c.cell) << c.x << ", " << c.y;
  }
}

struct RayCase {
  float x = 0;
  float y = 0;
  int angle = 0;
  int16_t steps = 0;
  int16_t cell = 0;
};

TEST_F(WalkData, RaysStepATenthOfACellUntilTheyMeetAWall) {
  const RayCase cases[] = {
      {9, 11, 0, 95, 9},     // the start: facing row 1, stopping at y = 1.4999945
      {9, 11, 32, 10, 8},    // the leftmost ray of the first view
      {9, 11, -31, 10, 12},  // the rightmost ray of the first view
      {9, 11, 392, 10, 8},   // the copy above 360 looks the same way as 32
      {9, 11, 90, 5, 7},     // towards column 1: x = 8.4999981 rounds to 8
      {9, 11, 180, 5, 1},    // backwards: y = 11.500002 rounds to 12
      {9, 11, 270, 5, 4},    // towards column 12: x = 9.500002 rounds to 10
      {9, 11, 45, 8, 8},
      // Walls one and two steps ahead: bars of half-height 900 and 450.
      {9, 1.55f, 0, 1, 9},
      {9, 1.6f, 0, 2, 9},   // 1.5 goes to 2, still floor; 1.4 lies in the ring
      {2, 2, 0, 5, 1},
      {2, 2, 90, 5, 1},
      {5.5f, 5.5f, 135, 29, 13},
      {2, 11, 300, 6, 5},
      {11, 2, 225, 8, 1},
  };
  for (const RayCase& c : cases) {
    const tunnelvix::RayHit hit = demo.CastRay(c.angle, c.x, c.y);
    EXPECT_EQ(hit.steps, c.steps) << c.x << ", " << c.y << " at " << c.angle;
    EXPECT_EQ(hit.cell, c.cell) << c.x << ", " << c.y << " at " << c.angle;
  }
}

}  // namespace
