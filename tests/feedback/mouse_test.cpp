// The mouse module through MouseCallStub and the driver on the headless machine: the
// buttons and the position of function 3, and the driver functions of the module's
// other operations. The script's mouse lines act at the emulated time they are due.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "feedback/feedback.h"
#include "platform/host/run.h"

namespace {

struct State {
  int16_t left = 0;
  int16_t right = 0;
  int16_t horizontal = 0;
  int16_t vertical = 0;
  bool operator==(const State&) const = default;
};

// The time the script's mouse lines wait for: the start-up is over by then.
constexpr const char* kAfterStartUp = "wait 0.05\n";
constexpr uint64_t kAfterStartUpUs = 60'000;

// Runs `body` on the program after its start-up (mode 13) and after the script's lines
// due in the first 50 milliseconds.
void RunWithMouse(const std::string& script, const std::function<void(feedback::Feedback&)>& body) {
  platform::host::HostOptions options;
  options.headless = true;
  options.script_text = kAfterStartUp + script;
  options.max_seconds = 10;
  const platform::host::RunResult r =
      platform::host::RunHeadless(options, {"feedback", "FEEDBACK"}, [&](platform::Machine& machine) {
        feedback::Feedback program(machine);
        program.StartUp();
        while (machine.clock().now_us() < kAfterStartUpUs) machine.ChargeWork(1000);
        body(program);
      });
  ASSERT_EQ(r.exit_code, 0) << r.message;
}

State Read(feedback::Feedback& program) {
  State s;
  program.MouseState(s.left, s.right, s.horizontal, s.vertical);
  return s;
}

TEST(MouseModule, AtRestTwoReadsGiveNoButtonsAndTheSamePlace) {
  State first;
  State second;
  RunWithMouse("", [&](feedback::Feedback& program) {
    first = Read(program);
    second = Read(program);
  });
  EXPECT_EQ(first.left, 0);
  EXPECT_EQ(first.right, 0);
  EXPECT_EQ(first, second);
}

TEST(MouseModule, ButtonsDownReadAsMinusOne) {
  const struct {
    std::string script;
    int16_t left;
    int16_t right;
  } cases[] = {
      {"press left\n", -1, 0},
      {"press right\n", 0, -1},
      {"press left\npress right\n", -1, -1},
      {"press left\npress right\nrelease left\n", 0, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    State s;
    RunWithMouse(c.script, [&](feedback::Feedback& program) { s = Read(program); });
    EXPECT_EQ(s.left, c.left);
    EXPECT_EQ(s.right, c.right);
  }
}

TEST(MouseModule, PositionComesInTheDriversUnits) {
  // In mode 13 the driver counts two units a pixel across.
  State s;
  RunWithMouse("mouse 100 50\n", [&](feedback::Feedback& program) { s = Read(program); });
  EXPECT_EQ(s, (State{0, 0, 100, 50}));
}

TEST(MouseModule, OtherOperationsReachTheirDriverFunctions) {
  int16_t reset = 0;
  State placed;
  State ranged;
  RunWithMouse("", [&](feedback::Feedback& program) {
    reset = program.MouseReset();
    program.MouseShow();
    program.MouseHide();
    int16_t x = 300;
    int16_t y = 120;
    program.MouseSetPos(x, y);
    placed = Read(program);
    // A range, then a place outside it: the driver keeps the pointer inside.
    int16_t min_x = 200;
    int16_t min_y = 50;
    int16_t max_x = 400;
    int16_t max_y = 60;
    program.MouseSetRange(min_x, min_y, max_x, max_y);
    x = 0;
    y = 199;
    program.MouseSetPos(x, y);
    ranged = Read(program);
  });
  EXPECT_NE(reset, 0);
  EXPECT_EQ(placed, (State{0, 0, 300, 120}));
  EXPECT_EQ(ranged, (State{0, 0, 200, 60}));
}

}  // namespace
