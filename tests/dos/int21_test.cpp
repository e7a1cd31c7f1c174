// DOS's functions through INT 21h with register values: handles reading into and
// writing from emulated memory, DOS's error codes, and the memory blocks of 48h/49h.
#include "platform/dos/int21.h"

#include <sys/stat.h>

#include <string>

#include "dos_fixture.h"
#include "platform/dos/arena.h"

namespace platform {
namespace {

class Int21Test : public DriveTest {
 protected:
  Cpu& cpu() { return machine().cpu(); }
  // Puts an ASCIZ name into a block of its own and returns its address.
  FarPointer Name(const std::string& name) {
    const int21::Result block = int21::Allocate(cpu(), 16);
    EXPECT_TRUE(block.ok());
    const FarPointer at{block.ax, 0};
    for (size_t i = 0; i < name.size(); ++i) machine().memory().Write8(at.linear() + static_cast<uint32_t>(i), static_cast<uint8_t>(name[i]));
    machine().memory().Write8(at.linear() + static_cast<uint32_t>(name.size()), 0);
    return at;
  }
  std::string MemoryText(FarPointer at, size_t count) {
    std::string s;
    for (size_t i = 0; i < count; ++i) s += static_cast<char>(machine().memory().Read8(at.linear() + static_cast<uint32_t>(i)));
    return s;
  }
};

TEST_F(Int21Test, AFileIsOpenedSeekedAndReadIntoMemoryAtSegmentOffset) {
  Write("start.wav", "RIFF....WAVEfmt data0123456789");
  const int21::Result h = int21::Open(cpu(), Name("START.WAV"), 2);
  ASSERT_TRUE(h.ok());
  EXPECT_GE(h.ax, 5);
  const FarPointer buffer{0x4000, 0x0123};
  int21::Result seek = int21::Seek(cpu(), h.ax, 16, 0);
  EXPECT_EQ(seek.ax, 16);
  EXPECT_EQ(seek.dx, 0);
  int21::Result read = int21::Read(cpu(), h.ax, buffer, 4);
  EXPECT_EQ(read.ax, 4);
  EXPECT_EQ(MemoryText(buffer, 4), "data");
  // From the current position and from the end.
  seek = int21::Seek(cpu(), h.ax, 2, 1);
  EXPECT_EQ(seek.ax, 22);
  seek = int21::Seek(cpu(), h.ax, -3, 2);
  EXPECT_EQ(seek.ax, 27);
  read = int21::Read(cpu(), h.ax, buffer, 100);
  EXPECT_EQ(read.ax, 3);
  EXPECT_EQ(MemoryText(buffer, 3), "789");
  read = int21::Read(cpu(), h.ax, buffer, 100);
  EXPECT_TRUE(read.ok());
  EXPECT_EQ(read.ax, 0) << "at the end";
  // A position before the start wraps, as DOS's 32-bit position does.
  seek = int21::Seek(cpu(), h.ax, -1000, 1);
  EXPECT_EQ((static_cast<uint32_t>(seek.dx) << 16) | seek.ax, 0xFFFFFFFFu - 1000 + 31);
  EXPECT_TRUE(int21::Close(cpu(), h.ax).ok());
}

TEST_F(Int21Test, FailuresSetTheCarryWithDosErrorCodes) {
  Write("x.dat", "x");
  std::filesystem::create_directory(root() / "SUB");
  struct Case {
    const char* what;
    std::function<int21::Result()> call;
    uint16_t error;
  };
  const Case cases[] = {
      {"missing file", [&] { return int21::Open(cpu(), Name("NONE.DAT"), 0); }, 2},
      {"missing directory", [&] { return int21::Open(cpu(), Name("NODIR\\X.DAT"), 0); }, 3},
      {"a directory", [&] { return int21::Open(cpu(), Name("SUB"), 0); }, 5},
      {"bad access code", [&] { return int21::Open(cpu(), Name("X.DAT"), 3); }, 12},
      {"read of a bad handle", [&] { return int21::Read(cpu(), 9, FarPointer{0x4000, 0}, 1); }, 6},
      {"write of a bad handle", [&] { return int21::Write(cpu(), 9, FarPointer{0x4000, 0}, 1); }, 6},
      {"seek of a bad handle", [&] { return int21::Seek(cpu(), 9, 0, 0); }, 6},
      {"close of a bad handle", [&] { return int21::Close(cpu(), 9); }, 6},
      {"a standard device's handle", [&] { return int21::Read(cpu(), 0, FarPointer{0x4000, 0}, 1); }, 6},
      {"free of no block", [&] { return int21::Free(cpu(), 0x5000); }, 9},
  };
  for (const Case& c : cases) {
    const int21::Result r = c.call();
    EXPECT_TRUE(r.carry) << c.what;
    EXPECT_EQ(r.error(), c.error) << c.what;
  }
  const int21::Result h = int21::Open(cpu(), Name("X.DAT"), 0);
  EXPECT_EQ(int21::Seek(cpu(), h.ax, 0, 3).error(), 1) << "origin 3";
  EXPECT_EQ(int21::Write(cpu(), h.ax, FarPointer{0x4000, 0}, 1).error(), 5) << "written when opened to read";
  int opened = 1;
  while (int21::Open(cpu(), Name("X.DAT"), 0).ok()) ++opened;
  EXPECT_EQ(opened, 15);
  EXPECT_EQ(int21::Open(cpu(), Name("X.DAT"), 0).error(), 4);
  Registers unknown;
  unknown.ax = 0x6C00;
  cpu().Interrupt(0x21, unknown);
  EXPECT_TRUE(unknown.carry());
  EXPECT_EQ(unknown.ax, 1);
}

// The tests run as the host's superuser, whom the host lets write anything: DOS's own
// check of the read-only attribute must refuse it all the same.
TEST_F(Int21Test, AReadOnlyFileIsRefusedForWritingWhoeverTheHostUserIs) {
  Write("start.wav", "samples");
  ASSERT_EQ(::chmod((root() / "start.wav").c_str(), 0444), 0);
  EXPECT_EQ(int21::Open(cpu(), Name("START.WAV"), 1).error(), 5);
  EXPECT_EQ(int21::Open(cpu(), Name("START.WAV"), 2).error(), 5);
  const int21::Result h = int21::Open(cpu(), Name("START.WAV"), 0);
  ASSERT_TRUE(h.ok());
  const FarPointer buffer{0x4000, 0};
  EXPECT_EQ(int21::Read(cpu(), h.ax, buffer, 16).ax, 7);
  EXPECT_EQ(Read("start.wav"), "samples");
}

TEST_F(Int21Test, WritesGoFromMemoryAndNoBytesCutTheFileAtThePosition) {
  Write("out.dat", "0123456789");
  const int21::Result h = int21::Open(cpu(), Name("OUT.DAT"), 1);
  ASSERT_TRUE(h.ok());
  const FarPointer data{0x4000, 0x10};
  for (int i = 0; i < 3; ++i) machine().memory().Write8(data.linear() + i, static_cast<uint8_t>('a' + i));
  int21::Seek(cpu(), h.ax, 4, 0);
  EXPECT_EQ(int21::Write(cpu(), h.ax, data, 3).ax, 3);
  EXPECT_EQ(int21::Read(cpu(), h.ax, data, 1).error(), 5) << "read when opened to write";
  EXPECT_EQ(int21::Write(cpu(), h.ax, data, 0).ax, 0);
  int21::Close(cpu(), h.ax);
  EXPECT_EQ(Read("out.dat"), "0123abc");
  // A full disk takes what fits, and says so by the count.
  machine().dos().drive_state().LimitFreeSpace(2);
  const int21::Result again = int21::Open(cpu(), Name("OUT.DAT"), 2);
  int21::Seek(cpu(), again.ax, 0, 2);
  EXPECT_EQ(int21::Write(cpu(), again.ax, data, 3).ax, 2);
  int21::Close(cpu(), again.ax);
  EXPECT_EQ(Read("out.dat"), "0123abcab");
}

TEST_F(Int21Test, MemoryBlocksComeFromTheArenaAndNeverOverlap) {
  const uint16_t start = machine().arena().start_segment();
  const int21::Result a = int21::Allocate(cpu(), 0x200);  // 8 KB
  const int21::Result b = int21::Allocate(cpu(), 0x100);
  ASSERT_TRUE(a.ok() && b.ok());
  EXPECT_EQ(a.ax, start);
  EXPECT_EQ(b.ax, start + 0x200);
  // Freed room is used again, first fit from the bottom.
  EXPECT_TRUE(int21::Free(cpu(), a.ax).ok());
  EXPECT_EQ(int21::Allocate(cpu(), 0x80).ax, start);
  // Too much: error 8 and the largest block there is.
  const int21::Result big = int21::Allocate(cpu(), 0xFFFF);
  EXPECT_EQ(big.error(), 8);
  EXPECT_EQ(big.bx, machine().arena().Largest());
  const int21::Result rest = int21::Allocate(cpu(), big.bx);
  ASSERT_TRUE(rest.ok());
  EXPECT_EQ(rest.ax + big.bx, 0xA000) << "the arena ends where video memory begins";
  // Only the hole left by the freed block is free now.
  EXPECT_EQ(int21::Allocate(cpu(), 0x181).error(), 8);
  EXPECT_EQ(int21::Allocate(cpu(), 0x180).ax, start + 0x80);
  EXPECT_EQ(int21::Allocate(cpu(), 1).error(), 8);
}

TEST(ArenaTest, ABufferIsPlacedAtAChosenPhysicalAddress) {
  // A buffer whose physical start has the low 16 bits FE00h: 512 bytes before a 64 KB page ends.
  MachineSettings s;
  s.arena_start_segment = 0x4FE0;
  Machine m(s);
  const int21::Result block = int21::Allocate(m.cpu(), 8192 / 16);
  ASSERT_TRUE(block.ok());
  EXPECT_EQ((FarPointer{block.ax, 0}.linear() & 0xFFFF), 0xFE00u);
  // A block held at an exact place; a second one over it is refused.
  EXPECT_TRUE(m.arena().Reserve(0x6EC0, 0x200));
  EXPECT_FALSE(m.arena().Reserve(0x6F00, 0x10));
  EXPECT_FALSE(m.arena().Reserve(0x9FF0, 0x20)) << "into video memory";
  // The arena never reaches over the program's image, DOS's data or the vectors.
  for (const uint16_t bad : {0x0000, 0x0040, 0x0070, 0x1A2F, 0x2A2F}) {
    MachineSettings low;
    low.arena_start_segment = bad;
    EXPECT_THROW(Machine{low}, std::invalid_argument) << bad;
  }
}

}  // namespace
}  // namespace platform
