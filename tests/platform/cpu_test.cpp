// The vector table, entry points and calls through them, and the interrupt flag.
#include "platform/cpu/cpu.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/dos/int21.h"
#include "platform/machine/machine.h"
#include "tests/platform/line_device.h"

namespace platform {
namespace {

using testing::TestSettings;

TEST(CpuTest, TheVectorTableIsMemoryThatDosFunctionsAndDirectAccessShare) {
  Machine m(TestSettings());
  const FarPointer tick = int21::GetVector(m.cpu(), 0x1C);
  // Each vector takes four bytes, the offset word and then the segment word, both low byte first.
  // Vector 1Ch so starts at 4 * 1Ch = 70h and has its segment at 72h.
  EXPECT_EQ(tick.segment, m.Peek(0, 0x72) | (m.Peek(0, 0x73) << 8));
  EXPECT_EQ(tick.offset, m.Peek(0, 0x70) | (m.Peek(0, 0x71) << 8));
  int21::SetVector(m.cpu(), 0x60, FarPointer{0x1234, 0x5678});
  // Vector 60h starts at 4 * 60h = 180h: the offset's low byte 78h comes first and the segment's
  // high byte 12h last, at 183h.
  EXPECT_EQ(m.Peek(0, 0x180), 0x78);
  EXPECT_EQ(m.Peek(0, 0x183), 0x12);
  m.Poke(0, 0x184, 0xCD);  // vector 61h's offset, low byte
  EXPECT_EQ(int21::GetVector(m.cpu(), 0x61).offset & 0xFF, 0xCD);
  // DOS and the BIOS are behind their vectors from the start.
  EXPECT_TRUE(m.cpu().IsEntry(int21::GetVector(m.cpu(), 0x21).linear()));
  EXPECT_TRUE(m.cpu().IsEntry(int21::GetVector(m.cpu(), 0x08).linear()));
}

// Two handlers hook vector 1Ch in turn, each chaining to the vector it saved, and take
// themselves out in the reverse order, as programs and drivers do on a PC.
TEST(CpuTest, HookingChainingAndRestoringWorksWhoeverHookedFirst) {
  Machine m(TestSettings());
  std::vector<std::string> calls;
  const FarPointer original = int21::GetVector(m.cpu(), 0x1C);
  FarPointer saved_by_a;
  FarPointer saved_by_b;
  // The handlers capture the saved pointers by reference, so they can be built before the vector
  // is read; the value is looked up only when a handler runs.
  Thunk a(m.cpu(), [&] {
    calls.push_back("a");
    Registers r;
    m.cpu().CallInterruptHandler(saved_by_a, r);
  });
  Thunk b(m.cpu(), [&] {
    calls.push_back("b");
    Registers r;
    m.cpu().CallInterruptHandler(saved_by_b, r);
  });
  saved_by_a = int21::GetVector(m.cpu(), 0x1C);
  int21::SetVector(m.cpu(), 0x1C, a.address());
  // This read has to follow the write of a's address: b then saves a, and the chain runs b, a,
  // original. Had both saves come first, b would chain past a.
  saved_by_b = int21::GetVector(m.cpu(), 0x1C);
  int21::SetVector(m.cpu(), 0x1C, b.address());
  EXPECT_NE(a.address(), b.address());
  m.cpu().Interrupt(0x1C);
  EXPECT_EQ(calls, std::vector<std::string>({"b", "a"}));
  // Taking b out puts a's address back, so the next interrupt reaches a alone. In the other order
  // this write would come last and leave a hooked.
  int21::SetVector(m.cpu(), 0x1C, saved_by_b);
  calls.clear();
  m.cpu().Interrupt(0x1C);
  EXPECT_EQ(calls, std::vector<std::string>({"a"}));
  int21::SetVector(m.cpu(), 0x1C, saved_by_a);
  EXPECT_EQ(int21::GetVector(m.cpu(), 0x1C), original);
}

TEST(CpuTest, AServiceGetsTheRegistersAndAProgramHandlerRunsWithInterruptsDisabled) {
  Machine m(TestSettings());
  bool enabled_in_service = false;
  // The service works on the caller's registers by reference, so the sum 40 + 2 = 42 in AX and the
  // carry flag are there to read after Interrupt returns.
  m.cpu().InstallService(0x60, [&](Registers& r) {
    enabled_in_service = m.cpu().interrupts_enabled();
    r.ax = static_cast<uint16_t>(r.bx + r.cx);
    r.set_carry(true);
  });
  Registers r;
  r.bx = 40;
  r.cx = 2;
  m.cpu().Interrupt(0x60, r);
  EXPECT_EQ(r.ax, 42);
  EXPECT_TRUE(r.carry());
  EXPECT_TRUE(enabled_in_service) << "a service keeps the caller's flag";
  // Starts as the opposite of the expected value, so a handler that is never reached fails the
  // test.
  bool enabled_in_handler = true;
  Thunk handler(m.cpu(), [&] { enabled_in_handler = m.cpu().interrupts_enabled(); });
  m.cpu().SetVector(0x61, handler.address());
  Registers kept;
  kept.ax = 0x1234;
  m.cpu().Interrupt(0x61, kept);
  EXPECT_FALSE(enabled_in_handler);
  EXPECT_TRUE(m.cpu().interrupts_enabled()) << "the return puts the flag back";
  EXPECT_EQ(kept.ax, 0x1234);
  EXPECT_TRUE(kept.flag(Flag::kInterrupt));
}

TEST(CpuTest, AFarEntryIsCalledWithRegistersAndReturnsWithRetf) {
  Machine m(TestSettings());
  const FarPointer entry = m.cpu().AddFarEntry([](Registers& r) { r.dx = 0x4000; });
  // CBh is the one-byte RETF instruction, so the entry's address holds a real return in memory.
  EXPECT_EQ(m.memory().Read8(entry.linear()), 0xCB);
  Registers r;
  m.cpu().FarCall(entry, r);
  EXPECT_EQ(r.dx, 0x4000);
}

TEST(CpuTest, MachineCodeBehindAVectorGoesToTheInterpreterAndWithoutOneIsAFault) {
  // A processor without an interpreter cannot run it.
  Clock clock;
  Memory memory;
  Cpu bare(clock, memory);
  bare.SetVector(0x62, FarPointer{0x3000, 0x0010});
  memory.Write8(FarPointer{0x3000, 0x0010}.linear(), 0x50);  // PUSH AX
  Registers r;
  EXPECT_THROW(bare.Interrupt(0x62, r), std::logic_error);
  Machine m(TestSettings());
  m.cpu().SetVector(0x62, FarPointer{0x3000, 0x0010});
  m.memory().Write8(FarPointer{0x3000, 0x0010}.linear(), 0x50);
  FarPointer ran_at;
  // Starts as the other kind, so the check for kInterrupt passes only if the runner was called and
  // stored it.
  CallKind ran_as = CallKind::kFarCall;
  // The runner gets the vector's address and the registers instead of the byte there being
  // executed; the 7 in AX shows that its change reaches the caller.
  m.cpu().SetMachineCodeRunner([&](FarPointer at, CallKind kind, Registers& regs) {
    ran_at = at;
    ran_as = kind;
    regs.ax = 7;
  });
  m.cpu().Interrupt(0x62, r);
  EXPECT_EQ(ran_at, (FarPointer{0x3000, 0x0010}));
  EXPECT_EQ(ran_as, CallKind::kInterrupt);
  EXPECT_EQ(r.ax, 7);
  // A vector that points at an IRET only returns.
  m.memory().Write8(FarPointer{0x3000, 0x0020}.linear(), 0xCF);
  m.cpu().SetVector(0x63, FarPointer{0x3000, 0x0020});
  // AX still holds the runner's 7. The runner stays set, so a call that wrongly went to it would
  // put 7 back.
  r.ax = 0;
  m.cpu().Interrupt(0x63, r);
  EXPECT_EQ(r.ax, 0);
}

TEST(CpuTest, RegistersByEncodingNumber) {
  Registers r;
  r.ax = 0x1122;
  r.bx = 0x3344;
  r.di = 0x5566;
  r.ds = 0x7788;
  // The numbers follow the instruction encoding, AX, CX, DX, BX, SP, BP, SI, DI, which is why BX
  // is 3. For bytes, 0 to 3 are the low halves and 4 to 7 the high ones.
  EXPECT_EQ(r.word(0), 0x1122);
  EXPECT_EQ(r.word(3), 0x3344);
  EXPECT_EQ(r.word(7), 0x5566);
  EXPECT_EQ(r.byte(4), 0x11);  // AH
  EXPECT_EQ(r.byte(3), 0x44);  // BL
  r.set_byte(7, 0xAB);         // BH
  // Only the high half changes: 3344h becomes AB44h.
  EXPECT_EQ(r.bx, 0xAB44);
  EXPECT_EQ(r.segment(3), 0x7788);
  // segment() gives a reference, so assigning to number 0 writes ES itself.
  r.segment(0) = 0x9999;
  EXPECT_EQ(r.es, 0x9999);
}

// A program object that goes away with its handler still hooked takes every hook out
// first: nothing can call into it afterwards.
TEST(CpuTest, AThunkThatGoesAwayWhileHookedTakesTheProgramsHooksOut) {
  Machine m(TestSettings());
  testing::LineDevice card(m, 0x240, 5, 1000);
  const FarPointer tick = m.cpu().Vector(0x1C);
  const FarPointer line5 = m.cpu().Vector(0x0D);
  int calls = 0;
  {
    Thunk handler(m.cpu(), [&] {
      ++calls;
      // The read lowers the card's line, and the 20h written next tells the interrupt controller
      // that the interrupt is over. Without that the controller would hold back further interrupts
      // of this line.
      m.In(0x240);
      m.Out(0x20, 0x20);
    });
    m.cpu().SetVector(0x1C, handler.address());
    m.cpu().SetVector(0x0D, handler.address());
    // A clear mask bit opens its line: F8h without bit 5 is D8h. The vector is already set by now,
    // so the card's first interrupt finds the handler.
    m.Out(0x21, 0xF8 & ~0x20);
    m.Out(0x241, 1);
    m.console().Sleep(0.1);
    // A period of 1000 us gives about 100 interrupts in 0.1 s. The timer tick adds only about two,
    // so it cannot reach 50 by itself.
    EXPECT_GT(calls, 50);
  }
  EXPECT_EQ(m.cpu().Vector(0x1C), tick);
  EXPECT_EQ(m.cpu().Vector(0x0D), line5);
  // Leaving the block destroyed the thunk, which also has to put the mask back to F8h and run the
  // card's reset, not only restore the two vectors.
  EXPECT_EQ(m.In(0x21), 0xF8);
  EXPECT_FALSE(card.running());
  const int at_end = calls;
  m.console().Sleep(1);
  EXPECT_EQ(calls, at_end);
}

}  // namespace
}  // namespace platform
