// The interrupt controllers at their ports, with handlers behind the vectors, on the
// emulated clock.
#include "platform/devices/pic.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/dos/int21.h"
#include "platform/machine/machine.h"
#include "tests/platform/line_device.h"

namespace platform {
namespace {

using testing::TestSettings;
using testing::Unmasked;

// A machine with handlers on a set of lines: each records its line and, unless told
// otherwise, sends the end of interrupt as a handler must.
class Lines {
 public:
  explicit Lines(std::vector<int> lines) : m(TestSettings()) {
    for (int line : lines) {
      thunks_.push_back(std::make_unique<Thunk>(m.cpu(), [this, line] { Serve(line); }));
      m.cpu().SetVector(m.interrupts().VectorOf(line), thunks_.back()->address());
      // Open the line (and the cascade, for the slave's).
      if (line < 8) {
        m.Out(0x21, Unmasked(m.In(0x21), line));
      } else {
        m.Out(0xA1, Unmasked(m.In(0xA1), line));
        m.Out(0x21, Unmasked(m.In(0x21), 2));
      }
    }
  }
  void Serve(int line) {
    served.push_back(line);
    interrupts_seen_enabled = interrupts_seen_enabled || m.cpu().interrupts_enabled();
    if (during) during(line);
    if (skip_eoi_of == line) return;
    if (line >= 8) m.Out(0xA0, 0x20);
    if (line >= 8 && master_eoi_skipped_for_slave) return;
    m.Out(0x20, 0x20);
  }
  // One charge of emulated time: a safe point.
  void Charge() { m.ChargeWork(25); }

  Machine m;
  std::vector<int> served;
  int skip_eoi_of = -1;
  bool master_eoi_skipped_for_slave = false;
  bool interrupts_seen_enabled = false;
  std::function<void(int)> during;

 private:
  std::vector<std::unique_ptr<Thunk>> thunks_;
};

TEST(InterruptControllersTest, MasksStartAsTheBiosLeavesThem) {
  Machine m(TestSettings());
  EXPECT_EQ(m.In(0x21), 0xF8);
  EXPECT_EQ(m.In(0xA1), 0xFF);
}

TEST(InterruptControllersTest, EachLineReachesItsVector) {
  const uint8_t vectors[16] = {0x08, 0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F,
                               0x70, 0x71, 0x72, 0x73, 0x74, 0x75, 0x76, 0x77};
  for (int line = 1; line < 16; ++line) {
    if (line == 2) continue;  // the cascade
    Lines t({line});
    EXPECT_EQ(t.m.interrupts().VectorOf(line), vectors[line]) << line;
    t.m.interrupts().Pulse(line);
    EXPECT_TRUE(t.served.empty()) << "nothing before a safe point, line " << line;
    t.Charge();
    EXPECT_EQ(t.served, std::vector<int>({line})) << line;
    EXPECT_FALSE(t.interrupts_seen_enabled) << "a handler runs with interrupts disabled";
  }
}

TEST(InterruptControllersTest, ARequestIsLatchedOnTheRisingEdgeAndAHighLineAsksOnce) {
  Lines t({5});
  t.m.interrupts().Raise(5);
  t.Charge();
  t.Charge();
  EXPECT_EQ(t.served.size(), 1u);
  t.m.interrupts().Raise(5);  // still high: no new edge
  t.Charge();
  EXPECT_EQ(t.served.size(), 1u);
  t.m.interrupts().Lower(5);
  t.m.interrupts().Raise(5);
  t.Charge();
  EXPECT_EQ(t.served.size(), 2u);
}

TEST(InterruptControllersTest, ALineRaisedWhileMaskedIsDeliveredOnceAtTheUnmask) {
  Lines t({5});
  t.m.Out(0x21, 0xF8 | 0x20);
  t.m.interrupts().Pulse(5);
  t.m.interrupts().Pulse(5);
  t.Charge();
  EXPECT_TRUE(t.served.empty());
  // The request register shows it (OCW3 0Ah selects it for reads of port 20h).
  t.m.Out(0x20, 0x0A);
  EXPECT_EQ(t.m.In(0x20) & 0x20, 0x20);
  t.m.Out(0x21, 0xF8 & ~0x20);
  EXPECT_EQ(t.served, std::vector<int>({5})) << "delivered at the mask write itself";
  t.Charge();
  EXPECT_EQ(t.served.size(), 1u);
}

TEST(InterruptControllersTest, FixedPriorityPutsTheSlaveBetweenLinesOneAndThree) {
  Lines t({1, 3, 5, 10, 12});
  t.m.cpu().DisableInterrupts();
  for (int line : {12, 5, 3, 10, 1}) t.m.interrupts().Pulse(line);
  t.Charge();
  EXPECT_TRUE(t.served.empty()) << "interrupts disabled";
  t.m.cpu().EnableInterrupts();
  EXPECT_EQ(t.served, std::vector<int>({1, 10, 12, 3, 5}));
}

TEST(InterruptControllersTest, AnInterruptInServiceHoldsBackItsOwnAndLowerLinesUntilItsEnd) {
  Lines t({3, 5, 7});
  t.skip_eoi_of = 5;
  t.m.interrupts().Pulse(5);
  t.Charge();
  t.m.Out(0x20, 0x0B);
  EXPECT_EQ(t.m.In(0x20), 0x20) << "line 5 in service";
  t.m.interrupts().Pulse(7);
  t.m.interrupts().Pulse(5);
  t.Charge();
  EXPECT_EQ(t.served, std::vector<int>({5}));
  t.m.interrupts().Pulse(3);  // higher: goes through
  t.Charge();
  EXPECT_EQ(t.served, std::vector<int>({5, 3}));
  // The non-specific end clears line 5's bit; 5 and 7 waited, in priority order.
  t.skip_eoi_of = -1;
  t.m.Out(0x20, 0x20);
  EXPECT_EQ(t.served, std::vector<int>({5, 3, 5, 7}));
  EXPECT_EQ(t.m.interrupts().in_service(), 0);
}

TEST(InterruptControllersTest, ASlaveLineNeedsTheEndOfInterruptOnBothControllers) {
  Lines t({1, 4, 10});
  t.master_eoi_skipped_for_slave = true;
  t.m.interrupts().Pulse(10);
  t.Charge();
  EXPECT_EQ(t.m.interrupts().in_service(), 0x0004) << "line 2 stays in service on the master";
  t.m.interrupts().Pulse(4);
  t.m.interrupts().Pulse(1);
  t.Charge();
  EXPECT_EQ(t.served, std::vector<int>({10, 1}));
  t.m.Out(0x20, 0x20);
  EXPECT_EQ(t.served, std::vector<int>({10, 1, 4}));
}

TEST(InterruptControllersTest, HandlersAreNeverNestedAndALineRaisedDuringOneWaitsForItsReturn) {
  Lines t({3, 5});
  std::vector<std::string> steps;
  t.during = [&](int line) {
    steps.push_back("start " + std::to_string(line));
    if (line == 5) {
      // Line 3 rises while the handler of 5 works, even with interrupts enabled in it.
      t.m.clock().After(10, [&] { t.m.interrupts().Pulse(3); });
      t.m.cpu().EnableInterrupts();
      t.m.ChargeWork(10000);
      steps.push_back("end 5");
    }
  };
  t.m.interrupts().Pulse(5);
  t.Charge();
  EXPECT_EQ(steps, std::vector<std::string>({"start 5", "end 5", "start 3"}));
}

TEST(InterruptControllersTest, InitialisationWordsMoveTheVectorBase) {
  Lines t({});
  bool served = false;
  Thunk at_50h(t.m.cpu(), [&] {
    served = true;
    t.m.Out(0x20, 0x20);
  });
  t.m.cpu().SetVector(0x55, at_50h.address());
  // ICW1 (cascade, ICW4 follows), ICW2 base 50h, ICW3, ICW4; the masks are then open.
  t.m.Out(0x20, 0x11);
  t.m.Out(0x21, 0x50);
  t.m.Out(0x21, 0x04);
  t.m.Out(0x21, 0x01);
  t.m.Out(0x21, 0xDF);
  t.m.interrupts().Pulse(5);
  t.Charge();
  EXPECT_TRUE(served);
  // The end of the program puts the BIOS's base back.
  t.m.UnhookProgram();
  EXPECT_EQ(t.m.interrupts().VectorOf(5), 0x0D);
}

}  // namespace
}  // namespace platform
