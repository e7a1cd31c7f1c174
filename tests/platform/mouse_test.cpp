// The mouse driver at interrupt 33h: its functions and the coordinates of each mode, the
// mouse that the host moves under it, and a program that waits for a button.
#include "platform/input/mouse.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/host/run.h"
#include "platform/machine/machine.h"
#include "support/headless.h"
#include "tests/platform/line_device.h"

namespace platform {
namespace {

using testing::TestSettings;

// Puts the arguments in the registers, raises the mouse interrupt on the emulated CPU and returns
// the registers as the driver left them. ax selects the function; a function that needs no
// arguments is called with ax alone, the others going in as 0.
Registers Driver(Machine& m, uint16_t ax, uint16_t bx = 0, uint16_t cx = 0, uint16_t dx = 0) {
  Registers r;
  r.ax = ax;
  r.bx = bx;
  r.cx = cx;
  r.dx = dx;
  m.cpu().Interrupt(Mouse::kVector, r);
  return r;
}

TEST(MouseTest, ResetAnswersAndSetsUpTheRangesOfEachMode) {
  struct Case {
    int mode;
    int centre_x;
    int centre_y;
    int max_x;
    int max_y;
  };
  // The limits follow from the step of each mode. In mode 13 x moves by 2, so the right edge 639
  // is reported as 638. In mode 0 both axes move by 8, so 639 becomes 632, 199 becomes 192 and the
  // centre row 100 becomes 96.
  const std::vector<Case> cases = {
      {12, 320, 240, 639, 479}, {13, 320, 100, 638, 199}, {7, 320, 100, 638, 199},
      {2, 320, 100, 639, 199},  {0, 320, 96, 632, 192},
  };
  for (const Case& c : cases) {
    Machine m(TestSettings());
    // The first reset happens in a mode other than the case's: 12 for case 0, and 0 for the rest.
    // The later SetMode is thus a real change in each case, mode 12 included.
    m.screen().SetMode(c.mode == 0 ? 12 : 0);
    Driver(m, 0);
    m.screen().SetMode(c.mode);
    // Gives the second reset something to undo: a held button, a pointer away from the centre and
    // a pointer that is shown. Without these the checks below could pass on the state left by the
    // first reset.
    m.mouse().SetButton(MouseButton::kLeft, true);
    m.mouse().MoveTo(3, 3);
    Driver(m, 1);
    // The answer to function 0 is FFFFh in ax for an installed driver and the number of buttons in
    // bx.
    const Registers reset = Driver(m, 0);
    EXPECT_EQ(reset.ax, 0xFFFF) << c.mode;
    EXPECT_EQ(reset.bx, 2) << c.mode;
    EXPECT_FALSE(m.mouse().pointer_shown()) << c.mode;
    Registers r = Driver(m, 3);
    EXPECT_EQ(r.bx, 0) << c.mode;  // released
    EXPECT_EQ(r.cx, c.centre_x) << c.mode;
    EXPECT_EQ(r.dx, c.centre_y) << c.mode;
    // The far corner stays inside the range, the near one at 0.
    m.mouse().MoveTo(30000, 30000);
    r = Driver(m, 3);
    EXPECT_EQ(r.cx, c.max_x) << c.mode;
    EXPECT_EQ(r.dx, c.max_y) << c.mode;
    m.mouse().MoveTo(-5, -5);
    r = Driver(m, 3);
    EXPECT_EQ(r.cx, 0) << c.mode;
    EXPECT_EQ(r.dx, 0) << c.mode;
  }
}

TEST(MouseTest, CoordinatesComeInTheStepsOfTheMode) {
  struct Case {
    int mode;
    int x;
    int y;
    int reported_x;
    int reported_y;
  };
  // Coordinates round down to the step, not to the nearest one: in mode 0, 13 and 15 both give 8
  // although 15 is closer to 16. Mode 12 has a step of 1 and leaves 101 as it is.
  const std::vector<Case> cases = {
      {13, 101, 55, 100, 55}, {13, 637, 199, 636, 199}, {0, 13, 15, 8, 8},
      {0, 639, 199, 632, 192}, {12, 101, 55, 101, 55},
  };
  for (const Case& c : cases) {
    Machine m(TestSettings());
    m.screen().SetMode(c.mode);
    m.mouse().MoveTo(c.x, c.y);
    const Registers r = Driver(m, 3);
    EXPECT_EQ(r.cx, c.reported_x) << c.mode << " " << c.x;
    EXPECT_EQ(r.dx, c.reported_y) << c.mode << " " << c.y;
  }
}

TEST(MouseTest, AModeChangeGivesTheNewModesRangesWithoutAReset) {
  Machine m(TestSettings());
  m.screen().SetMode(12);
  Driver(m, 0);
  m.mouse().MoveTo(600, 400);
  m.screen().SetMode(13);
  Registers r = Driver(m, 3);
  // The old position (600, 400) is not carried over or clamped, which would give 600 and 199; the
  // pointer goes to the centre of the new mode.
  EXPECT_EQ(r.cx, 320);
  EXPECT_EQ(r.dx, 100);
  m.mouse().MoveTo(600, 400);
  r = Driver(m, 3);
  EXPECT_EQ(r.cx, 600);
  EXPECT_EQ(r.dx, 199);
}

TEST(MouseTest, SetPositionRangesShowAndHide) {
  Machine m(TestSettings());
  m.screen().SetMode(12);
  Driver(m, 0);
  // Function 4 sets the position, 7 the horizontal range and 8 the vertical one, with the values
  // in cx and dx.
  Driver(m, 4, 0, 100, 50);
  Registers r = Driver(m, 3);
  EXPECT_EQ(r.cx, 100);
  EXPECT_EQ(r.dx, 50);
  // Ranges given the wrong way round are taken the right way; the pointer moves inside.
  Driver(m, 7, 0, 400, 200);
  // The swapped ranges are 200 to 400 and 60 to 300, so the pointer at (100, 50) is pulled to the
  // near corner (200, 60) with no further move.
  Driver(m, 8, 0, 300, 60);
  r = Driver(m, 3);
  EXPECT_EQ(r.cx, 200);
  EXPECT_EQ(r.dx, 60);
  // The position is signed: FFFFh counts as -1 and ends at the left limit 200. Read as 65535 it
  // would end at 400. The 1000 in dx is cut to 300.
  Driver(m, 4, 0, 0xFFFF, 1000);
  r = Driver(m, 3);
  EXPECT_EQ(r.cx, 200);
  EXPECT_EQ(r.dx, 300);
  // A move by the host obeys the ranges that the program set, not just those of the mode.
  m.mouse().MoveTo(639, 0);
  r = Driver(m, 3);
  EXPECT_EQ(r.cx, 400);
  EXPECT_EQ(r.dx, 60);
  // Hides nest; a show undoes one, and more shows than hides change nothing.
  EXPECT_FALSE(m.mouse().pointer_shown());
  Driver(m, 1);
  EXPECT_TRUE(m.mouse().pointer_shown());
  // This second show must not be saved up. If it were, the two hides would be outweighed by the
  // single show after them and the pointer would already be visible at the check; instead it takes
  // two shows to bring it back.
  Driver(m, 1);
  Driver(m, 2);
  Driver(m, 2);
  Driver(m, 1);
  EXPECT_FALSE(m.mouse().pointer_shown());
  Driver(m, 1);
  EXPECT_TRUE(m.mouse().pointer_shown());
}

TEST(MouseTest, AnUnknownFunctionLeavesTheRegistersAndEveryCallCostsAHardwareRead) {
  Machine m(TestSettings());
  for (uint16_t function : {5, 6, 9, 0x0B, 0x24, 0xFFFF}) {
    // Taken anew for each function, so the check below measures one call and not the sum of them.
    const uint64_t before = m.clock().now_us();
    const Registers r = Driver(m, function, 0x1111, 0x2222, 0x3333);
    EXPECT_EQ(r.ax, function);
    EXPECT_EQ(r.bx, 0x1111);
    EXPECT_EQ(r.cx, 0x2222);
    EXPECT_EQ(r.dx, 0x3333);
    EXPECT_EQ(m.clock().now_us(), before + 1) << function;
  }
  const uint64_t before = m.clock().now_us();
  Driver(m, 3);
  EXPECT_EQ(m.clock().now_us(), before + 1);
}

TEST(MouseTest, APointOfThePictureBecomesTheDriversCoordinatesAndOutsideStaysAtTheEdge) {
  struct Case {
    int mode;
    double fx;
    double fy;
    int x;
    int y;
  };
  // A fraction is scaled to the picture and then put on the mode's step. One column of 320 in mode
  // 13 is 2 driver units. In mode 0, half a cell of 80 is still column 0, and 1.5 rows of 25 fall
  // in row 1, which is y = 8.
  const std::vector<Case> cases = {
      {12, 0.5, 0.5, 320, 240},     {12, 0.9999, 0.9999, 639, 479}, {12, 1.5, -0.2, 639, 0},
      {13, 0.5, 0.5, 320, 100},     {13, 1.0 / 320, 0.0, 2, 0},     {13, 2.0, 2.0, 638, 199},
      {0, 0.99, 0.99, 632, 192},    {0, 0.5 / 80, 1.5 / 25, 0, 8},  {12, -3.0, 7.0, 0, 479},
  };
  for (const Case& c : cases) {
    Machine m(TestSettings());
    m.screen().SetMode(c.mode);
    m.mouse().MoveToPicture(c.fx, c.fy);
    EXPECT_EQ(m.mouse().x(), c.x) << c.mode << " " << c.fx;
    EXPECT_EQ(m.mouse().y(), c.y) << c.mode << " " << c.fy;
  }
}

// A program that reads the mouse and does nothing else waits for input; one that works
// between its reads does not.
TEST(MouseTest, ReadingTheMouseWithNothingElseDoneIsAWaitForInput) {
  Machine m(TestSettings());
  m.screen().SetMode(12);
  int idles = 0;
  m.input_wait().SetIdleHandler([&](std::optional<uint64_t>) { ++idles; });
  // Read before the polling starts, since the wait is expected to carry the clock to this event or
  // past it.
  const uint64_t next_event = *m.clock().NextEventTime();
  // The bound is inclusive, so this makes kIdlePollRun + 1 reads, and they must bring exactly one
  // idle call.
  for (uint64_t i = 0; i <= kIdlePollRun; ++i) Driver(m, 3);
  EXPECT_EQ(idles, 1);
  EXPECT_GE(m.clock().now_us(), next_event);
  // Three times the run length, but one unit of work between reads breaks the run each time, so
  // the count stays at 1.
  for (uint64_t i = 0; i < 3 * kIdlePollRun; ++i) {
    Driver(m, 3);
    m.ChargeWork(1);
  }
  EXPECT_EQ(idles, 1);
  // A mouse that moves between the reads is input found.
  for (uint64_t i = 0; i < 3 * kIdlePollRun; ++i) {
    m.mouse().MoveTo(static_cast<int>(i), 0);
    Driver(m, 3);
  }
  EXPECT_EQ(idles, 1);
  // Keyboard and mouse polls make one run.
  for (uint64_t i = 0; i < kIdlePollRun / 2; ++i) {
    m.keyboard().Poll();
    Driver(m, 3);
  }
  EXPECT_EQ(idles, 2);
}

// The bomb game's button wait: the stack follows the mouse until the button state is
// exactly 1, the left button alone.
struct ButtonWait {
  std::vector<int> positions;  // each new horizontal position seen
  // Stays 0 when the run ends before the button state becomes 1.
  uint64_t ended_us = 0;
};

// Fills `seen` while the program runs, so the positions are there even when the run is cut off
// inside the loop. The time limit bounds a wait that would otherwise go on.
host::RunResult RunButtonWait(const std::string& script, ButtonWait& seen) {
  host::HostOptions options;
  options.headless = true;
  options.script_text = script;
  options.max_seconds = 60;
  return host::RunHeadless(options, {"buttons", "BUTTONS"}, [&seen](Machine& m) {
    m.screen().SetMode(12);
    Driver(m, 0);
    // No value of cx equals -1, so the first read is recorded too: 320, the centre after the
    // reset.
    int last_x = -1;
    for (;;) {
      const Registers r = Driver(m, 3);
      if (r.cx != last_x) {
        last_x = r.cx;
        seen.positions.push_back(last_x);
      }
      // Bit 0 is the left button and bit 1 the right one. The right alone gives 2 and both give 3,
      // and neither ends the wait.
      if (r.bx == 1) break;
    }
    seen.ended_us = m.clock().now_us();
  });
}

TEST(MouseTest, AButtonWaitThatOnlyReadsTheMouseEndsWith125WhenTheScriptIsUsedUp) {
  ButtonWait seen;
  const host::RunResult r = RunButtonWait("wait 0.1\nmouse 100 0\nwait 0.5\nclick right\npress left\npress right\nrelease left\n"
                                          "idle\nmouse 200 5\n", seen);
  EXPECT_EQ(r.exit_code, test_support::kScriptUsedUp) << r.message;
  EXPECT_EQ(seen.positions, (std::vector<int>{320, 100, 200}));
  // The wait cost no more than the script's own times and the jumps to clock events.
  EXPECT_LT(r.emulated_us, 1'000'000u);
}

TEST(MouseTest, ALeftClickEndsTheButtonWaitAndLastsFiftyMilliseconds) {
  ButtonWait seen;
  const host::RunResult r = RunButtonWait("wait 1\nmouse 580 470\nclick left\n", seen);
  EXPECT_EQ(r.exit_code, 0) << r.message;
  EXPECT_EQ(seen.positions, (std::vector<int>{320, 580}));
  // The script waits one second before the click, and the loop must notice it within a
  // millisecond.
  EXPECT_GE(seen.ended_us, 1'000'000u);
  EXPECT_LT(seen.ended_us, 1'001'000u);

  // The button goes up 50 ms after it went down.
  host::HostOptions options;
  options.headless = true;
  options.script_text = "wait 0.2\nclick left\n";
  uint64_t down_us = 0;
  uint64_t up_us = 0;
  const host::RunResult timed = host::RunHeadless(options, {"click", "CLICK"}, [&](Machine& m) {
    m.screen().SetMode(12);
    // Leaves at any button, unlike the wait above; the loop after it then times the release.
    while (Driver(m, 3).bx == 0) {
    }
    down_us = m.clock().now_us();
    while (Driver(m, 3).bx != 0) {
    }
    up_us = m.clock().now_us();
  });
  // The click is the last script line and its release comes 50 ms later, so a status of 0 also
  // shows that the end of the script does not cut the release off.
  EXPECT_EQ(timed.exit_code, 0) << timed.message;
  EXPECT_NEAR(static_cast<double>(up_us - down_us), 50000.0, 1000.0);
}

TEST(MouseTest, AMalformedMouseLineEndsTheRunWithItsLine) {
  // Missing, extra and non-numeric arguments, a fraction, coordinates too large either way, and
  // buttons that are absent, unknown or doubled.
  const std::vector<std::string> lines = {"mouse 10",        "mouse a 5",   "mouse 1 2 3", "mouse 40000 0",
                                          "mouse 1.5 2",     "press",       "press middle", "release left right",
                                          "click 1",         "mouse -40000 0"};
  for (const std::string& line : lines) {
    host::HostOptions options;
    options.headless = true;
    options.script_text = "idle\n" + line + "\n";
    const host::RunResult r = host::RunHeadless(options, {"bad", "BAD"}, [](Machine&) {});
    EXPECT_EQ(r.exit_code, 2) << line;
    EXPECT_NE(r.message.find("script line 2"), std::string::npos) << line << ": " << r.message;
  }
}

}  // namespace
}  // namespace platform
