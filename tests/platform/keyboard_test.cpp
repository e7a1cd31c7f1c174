/*
 * Pushes keys into the keyboard buffer and takes them out through the blocking and the polling
 * reads. Each test builds its own clock, the waits on top of it and the keyboard on top of both.
 * Time is simulated: a wait moves the clock to its next event or deadline, so exact times can be
 * checked. A key is a character code with a scan code, and code 0 marks an extended key.
 */
#include "platform/input/keyboard.h"

#include <gtest/gtest.h>

#include "platform/machine/clock.h"

namespace platform {
namespace {

TEST(KeyboardTest, ExtendedKeyIsTwoCharactersEachTakenByItsOwnRead) {
  Clock clock;
  InputWait waits(clock);
  Keyboard kb(clock, waits);
  kb.Push({0, scan::kUp});
  kb.Push({'a', 30});
  EXPECT_EQ(kb.ReadChar(), 0);
  // A poll while the second half is pending returns it.
  EXPECT_EQ(kb.Poll(), std::string(1, static_cast<char>(scan::kUp)));
  EXPECT_EQ(kb.Poll(), "a");
  EXPECT_EQ(kb.Poll(), "");
}

TEST(KeyboardTest, PollReturnsAWholeExtendedKey) {
  Clock clock;
  InputWait waits(clock);
  Keyboard kb(clock, waits);
  kb.Push({0, scan::kLeft});
  // The scan code of Left is 75, the character K. The string is built from a list because a
  // literal would end at its leading zero.
  EXPECT_EQ(kb.Poll(), std::string({'\0', 'K'}));
}

TEST(KeyboardTest, TheBufferHoldsFifteenKeys) {
  Clock clock;
  InputWait waits(clock);
  Keyboard kb(clock, waits);
  for (int i = 0; i < 15; ++i) EXPECT_TRUE(kb.Push({static_cast<uint8_t>('a' + i), 0}));
  // A sixteenth key is refused and reported as such, as with the PC's buffer, whose 16 slots keep
  // one free to tell full from empty.
  EXPECT_FALSE(kb.Push({'z', 0}));
  EXPECT_TRUE(kb.buffer_full());
  kb.Flush();
  EXPECT_FALSE(kb.KeyWaiting());
  EXPECT_EQ(kb.Poll(), "");
}

TEST(KeyboardTest, WaitKeyDiscardsTheWholeKeyAndAKeyWaitingEndsItAtOnce) {
  Clock clock;
  InputWait waits(clock);
  Keyboard kb(clock, waits);
  kb.Push({0, scan::kF1});
  kb.Push({'x', 45});
  const uint64_t before = clock.now_us();
  kb.WaitKey();
  // A key was already waiting, so no simulated time may pass.
  EXPECT_EQ(clock.now_us(), before);
  EXPECT_EQ(kb.Poll(), "x");
}

TEST(KeyboardTest, WaitsJumpToTheEventThatBringsAKey) {
  Clock clock;
  InputWait waits(clock);
  Keyboard kb(clock, waits);
  // The buffer is empty when ReadChar starts; only running the clock on to this event can end the
  // wait.
  clock.At(5000, [&] { kb.Push({'q', 16}); });
  EXPECT_EQ(kb.ReadChar(), 'q');
  EXPECT_EQ(clock.now_us(), 5000u);
  // A timed wait with no key ends at its deadline and finds nothing.
  EXPECT_FALSE(kb.WaitForKeyUntil(9000));
  EXPECT_EQ(clock.now_us(), 9000u);
}

TEST(KeyboardTest, BreakDuringAWaitDiscardsKeysAndRunsTheBreakHandler) {
  Clock clock;
  InputWait waits(clock);
  Keyboard kb(clock, waits);
  bool broke = false;
  kb.SetBreakHandler([&] {
    broke = true;
    throw 42;  // the machine's handler ends the program
  });
  kb.Push({'a', 30});
  kb.PushBreak();
  EXPECT_THROW(kb.WaitKey(), int);
  EXPECT_TRUE(broke);
  // The a was typed before the break and is dropped with it.
  EXPECT_FALSE(kb.KeyWaiting());
}

TEST(KeyboardTest, BreakEndsAPollingLoopToo) {
  Clock clock;
  InputWait waits(clock);
  Keyboard kb(clock, waits);
  kb.SetBreakHandler([] { throw 7; });
  kb.Push({'a', 30});
  kb.PushBreak();
  // The break wins over the a that was pushed ahead of it: the poll throws instead of returning
  // the key.
  EXPECT_THROW(kb.Poll(), int);
  EXPECT_FALSE(kb.KeyWaiting());
}

TEST(KeyboardTest, ARunOfEmptyPollsCountsAsWaiting) {
  Clock clock;
  InputWait waits(clock);
  Keyboard kb(clock, waits);
  int idles = 0;
  waits.SetIdleHandler([&](std::optional<uint64_t>) { ++idles; });
  // An event that does nothing, one second ahead, gives the idle wait a point to jump to.
  clock.At(1000000, [] {});
  for (uint64_t i = 0; i < kIdlePollRun; ++i) kb.Poll();
  EXPECT_EQ(idles, 1);
  EXPECT_EQ(clock.now_us(), 1000000u);  // the clock jumped to its next event
  // Other work between the polls keeps them from counting as a wait.
  for (uint64_t i = 0; i < 3 * kIdlePollRun; ++i) {
    kb.Poll();
    // Charged time breaks the run of polls; otherwise three times the run length would have raised
    // the idle count.
    clock.ChargeNs(100);
  }
  EXPECT_EQ(idles, 1);
}

}  // namespace
}  // namespace platform
