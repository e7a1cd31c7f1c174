/*
 * Checks the console's interruptible wait, its row wrapping and its bell count. Most wait tests
 * build a bare Machine, read its microsecond clock before and after Sleep, and push keys either
 * beforehand or from a clock callback. One wait test and the wrapping test go through RunConsole
 * instead, so that a key script or the final screen text takes part.
 */
#include "platform/console/console.h"

#include <gtest/gtest.h>

#include "console_run.h"
#include "platform/machine/machine.h"

namespace platform {
namespace {

TEST(TimedWaitTest, WaitsTheGivenSecondsWhenNoKeyComes) {
  Machine m(MachineSettings{});
  const uint64_t start = m.clock().now_us();
  m.console().Sleep(2.0);
  const uint64_t waited = m.clock().now_us() - start;
  EXPECT_GE(waited, 2000000u);
  // One millisecond of slack is allowed, so the wait may end slightly late but not early.
  EXPECT_LT(waited, 2001000u);
}

TEST(TimedWaitTest, AKeyAlreadyWaitingEndsItAtOnceAndStaysInTheBuffer) {
  Machine m(MachineSettings{});
  m.keyboard().Push(Key{'x', 45});
  const uint64_t start = m.clock().now_us();
  m.console().Sleep(5.0);
  EXPECT_LT(m.clock().now_us() - start, 1000u);
  EXPECT_EQ(m.keyboard().Poll(), "x");
}

TEST(TimedWaitTest, AKeyPressedDuringTheWaitEndsItAndStaysInTheBuffer) {
  Machine m(MachineSettings{});
  const uint64_t start = m.clock().now_us();
  // The key falls due one second into a five-second wait, so a result near 1,000,000 shows that
  // the key ended it.
  m.clock().At(start + 1000000, [&] { m.keyboard().Push(Key{0, scan::kUp}); });
  m.console().Sleep(5.0);
  const uint64_t waited = m.clock().now_us() - start;
  EXPECT_GE(waited, 1000000u);
  EXPECT_LT(waited, 1100000u);
  // An extended key reads as a zero followed by its scan code; the explicit length 2 keeps the
  // string from stopping at the zero.
  EXPECT_EQ(m.keyboard().Poll(), std::string("\0H", 2));
}

TEST(TimedWaitTest, WithoutATimeItWaitsForAKey) {
  Machine m(MachineSettings{});
  const uint64_t start = m.clock().now_us();
  m.clock().At(start + 30000000, [&] { m.keyboard().Push(Key{code::kSpace, scan::kSpace}); });
  m.console().Sleep();
  EXPECT_GE(m.clock().now_us() - start, 30000000u);
  EXPECT_TRUE(m.keyboard().KeyWaiting());
}

TEST(TimedWaitTest, ATimeOfZeroReturnsAtOnce) {
  Machine m(MachineSettings{});
  const uint64_t start = m.clock().now_us();
  m.console().Sleep(0.0);
  // A negative time counts as zero and must not turn into a wait for a key.
  m.console().Sleep(-1.0);
  EXPECT_LT(m.clock().now_us() - start, 1000u);
}

TEST(TimedWaitTest, EndsAHeadlessRunWaitingForAKeyThatComesLater) {
  uint64_t waited_us = 0;
  const host::RunResult r = testing::RunConsole("wait 1.5\nkey Esc", [&](Machine& m) {
    const uint64_t start = m.clock().now_us();
    m.console().Sleep(4.0);
    waited_us = m.clock().now_us() - start;
    EXPECT_EQ(m.keyboard().Poll(), "\x1b");
  });
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_GE(waited_us, 1500000u);
  EXPECT_LT(waited_us, 1600000u);
}

TEST(ConsoleOutputTest, AnItemThatDoesNotFitStartsOnTheNextRow) {
  const host::RunResult r = testing::RunConsole("", [&](Machine& m) {
    // 75 and 6 characters make 81, one more than the row holds, so the second item moves whole to
    // row 2 instead of being split.
    m.console().Print(std::string(75, 'a'));
    m.console().Print("bcdefg");
    m.console().PrintLine();
    m.console().Print(std::string(80, 'c'));
    m.console().PrintLine();
    m.console().PrintLine("d");
  });
  EXPECT_EQ(testing::TextRow(r.screen_text, 1), std::string(75, 'a'));
  EXPECT_EQ(testing::TextRow(r.screen_text, 2), "bcdefg");
  EXPECT_EQ(testing::TextRow(r.screen_text, 3), std::string(80, 'c'));
  // A full row already moved on: the empty print ends it and leaves no blank row.
  EXPECT_EQ(testing::TextRow(r.screen_text, 4), "d");
}

TEST(ConsoleOutputTest, TheBellIsCounted) {
  Machine m(MachineSettings{});
  m.console().Bell();
  m.console().Bell();
  EXPECT_EQ(m.console().bells(), 2u);
}

}  // namespace
}  // namespace platform
