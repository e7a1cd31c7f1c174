// The extended-memory driver as a program reaches it: found through INT 2Fh, called far
// at its entry with the functions and the move record of the specification, and its
// error codes.
#include "platform/devices/xms.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/machine/machine.h"

namespace platform {
namespace {

class XmsTest : public ::testing::Test {
 protected:
  explicit XmsTest(uint32_t kb = 16384) : m(Settings(kb)) {}
  static MachineSettings Settings(uint32_t kb) {
    MachineSettings s;
    s.xms_kb = kb;
    return s;
  }

  // INT 2Fh with AX; the registers it returns.
  Registers Multiplex(uint16_t ax) {
    Registers r;
    r.ax = ax;
    m.cpu().Interrupt(0x2F, r);
    return r;
  }
  FarPointer Entry() {
    const Registers r = Multiplex(0x4310);
    return FarPointer{r.es, r.bx};
  }
  // A far call of the driver with AH = function and DX.
  Registers Call(uint8_t function, uint16_t dx = 0) {
    Registers r;
    r.set_ah(function);
    r.dx = dx;
    m.cpu().FarCall(Entry(), r);
    return r;
  }
  // A move of `length` bytes with the record at 2A2F:0100.
  Registers Move(uint32_t length, uint16_t source_handle, uint32_t source_offset, uint16_t destination_handle,
                 uint32_t destination_offset) {
    const uint32_t record = Memory::Linear(0x2A2F, 0x0100);
    m.memory().Write32(record, length);
    m.memory().Write16(record + 4, source_handle);
    m.memory().Write32(record + 6, source_offset);
    m.memory().Write16(record + 10, destination_handle);
    m.memory().Write32(record + 12, destination_offset);
    Registers r;
    r.set_ah(0x0B);
    r.ds = 0x2A2F;
    r.si = 0x0100;
    m.cpu().FarCall(Entry(), r);
    return r;
  }
  static uint32_t RealMode(uint16_t segment, uint16_t offset) { return static_cast<uint32_t>(segment) << 16 | offset; }

  Machine m;
};

class SmallXmsTest : public XmsTest {
 protected:
  SmallXmsTest() : XmsTest(3000) {}
};

class NoXmsTest : public XmsTest {
 protected:
  NoXmsTest() : XmsTest(0) {}
};

TEST_F(XmsTest, TheDriverIsFoundThroughTheMultiplexInterruptAndOtherCallsGoOn) {
  EXPECT_EQ(Multiplex(0x4300).al(), 0x80);
  const FarPointer entry = Entry();
  EXPECT_EQ(entry, m.xms()->entry());
  EXPECT_NE(entry.linear(), 0u);
  // Another function of INT 2Fh is not the driver's.
  EXPECT_EQ(Multiplex(0x1600).ax, 0x1600);
  const Registers version = Call(0x00);
  EXPECT_EQ(version.ax, 0x0200);
  EXPECT_EQ(version.dx, 0) << "no high memory area";
}

TEST_F(NoXmsTest, WithoutExtendedMemoryThereIsNoDriver) {
  EXPECT_EQ(Multiplex(0x4300).al(), 0x00);
  EXPECT_EQ(m.xms(), nullptr);
}

TEST_F(SmallXmsTest, FreeMemoryIsCountedInKilobytesAndAllocationsTakeItAway) {
  // The player's XmsFreeBytes: 3000 KB free gives 46 x 65536 bytes.
  Registers free = Call(0x08);
  EXPECT_EQ(free.dx, 3000);
  EXPECT_EQ(free.ax, 3000);
  EXPECT_EQ(free.bl(), 0);
  EXPECT_EQ(free.dx / 64 * 65536u, 46u * 65536u);
  // XmsAlloc(20000) asks for 20000 / 1024 + 1 = 20 KB.
  const Registers block = Call(0x09, 20);
  EXPECT_EQ(block.ax, 1);
  EXPECT_NE(block.dx, 0);
  EXPECT_EQ(Call(0x08).dx, 2980);
  const Registers too_much = Call(0x09, 2981);
  EXPECT_EQ(too_much.ax, 0);
  EXPECT_EQ(too_much.bl(), 0xA0);
  EXPECT_EQ(Call(0x09, 2980).ax, 1);
  const Registers none_left = Call(0x08);
  EXPECT_EQ(none_left.dx, 0);
  EXPECT_EQ(none_left.bl(), 0xA0);
  EXPECT_EQ(Call(0x0A, block.dx).ax, 1);
  EXPECT_EQ(Call(0x08).dx, 20);
}

TEST_F(XmsTest, HandlesRunOutAndAFreedHandleIsNoHandleAnyMore) {
  std::vector<uint16_t> handles;
  for (int i = 0; i < Xms::kHandles; ++i) {
    const Registers r = Call(0x09, 1);
    ASSERT_EQ(r.ax, 1) << i;
    handles.push_back(r.dx);
  }
  const Registers one_more = Call(0x09, 1);
  EXPECT_EQ(one_more.ax, 0);
  EXPECT_EQ(one_more.bl(), 0xA1);
  EXPECT_EQ(Call(0x0A, handles[3]).ax, 1);
  const Registers again = Call(0x0A, handles[3]);
  EXPECT_EQ(again.ax, 0);
  EXPECT_EQ(again.bl(), 0xA2);
  EXPECT_EQ(Call(0x0A, 0).bl(), 0xA2);
  EXPECT_EQ(Call(0x09, 1).ax, 1) << "the freed handle serves again";
}

TEST_F(XmsTest, BytesMoveBetweenConventionalMemoryAndBlocksAndWithinABlock) {
  const uint16_t handle = Call(0x09, 64).dx;
  std::vector<uint8_t> data(20000);
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i * 13);
  m.memory().WriteBlock(Memory::Linear(0x4000, 0x0010), data);
  EXPECT_EQ(Move(20000, 0, RealMode(0x4000, 0x0010), handle, 40000).ax, 1);
  // Within the block, overlapping: moved whole.
  EXPECT_EQ(Move(20000, handle, 40000, handle, 40002).ax, 1);
  EXPECT_EQ(Move(20000, handle, 40002, 0, RealMode(0x5000, 0)).ax, 1);
  std::vector<uint8_t> back(20000);
  m.memory().ReadBlock(0x50000, back);
  EXPECT_EQ(back, data);
  EXPECT_EQ(Move(0, handle, 0, 0, 0).ax, 1) << "nothing to move";
}

TEST_F(XmsTest, ABadMoveIsRefusedWithTheSpecificationsErrorCode) {
  const uint16_t handle = Call(0x09, 1).dx;
  struct Case {
    uint32_t length;
    uint16_t source_handle;
    uint32_t source_offset;
    uint16_t destination_handle;
    uint32_t destination_offset;
    uint8_t error;
  };
  const Case kCases[] = {
      {3, 0, 0x40000000, handle, 0, 0xA7},       // an odd length
      {2, 99, 0, handle, 0, 0xA3},               // no such source handle
      {2, 0, 0x40000000, 99, 0, 0xA5},           // no such destination handle
      {2, handle, 1025, 0, 0x40000000, 0xA4},    // beyond the source block
      {2, 0, 0x40000000, handle, 1025, 0xA6},    // beyond the destination block
      {1024, 0, 0x40000000, handle, 2, 0xA7},    // runs past the block's end
      {32, 0, 0xF000FFF0, handle, 0, 0xA7},      // runs past 1 MB
      {2, 0, 0xFFFF0020, handle, 0, 0xA4},       // begins beyond 1 MB
  };
  for (const Case& k : kCases) {
    const Registers r = Move(k.length, k.source_handle, k.source_offset, k.destination_handle, k.destination_offset);
    EXPECT_EQ(r.ax, 0) << std::hex << static_cast<int>(k.error);
    EXPECT_EQ(r.bl(), k.error);
  }
  EXPECT_EQ(Call(0x0C).bl(), 0x80) << "a function the driver does not have";
}

}  // namespace
}  // namespace platform
