/*
 * Answers the program's INT 33h calls from a pointer and buttons that the host moves. The position
 * is stored unrounded inside the current ranges and goes down to the mode's step only when it is
 * read. Each call lets the host deliver its news and looks for a new screen mode before it
 * answers. Host changes that alter the reported state count as input for the shared wait
 * detection.
 */
#include "platform/input/mouse.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/input/input_wait.h"
#include "platform/machine/clock.h"
#include "platform/machine/costs.h"
#include "platform/video/screen.h"

namespace platform {

namespace {

enum class Function : uint16_t {
  kReset = 0,
  kShow = 1,
  kHide = 2,
  kState = 3,
  kSetPosition = 4,
  kHorizontalRange = 7,
  kVerticalRange = 8,
};

// What the reset answers: a driver is there, with two buttons.
constexpr uint16_t kInstalled = 0xFFFF;
constexpr uint16_t kButtonCount = 2;

// A coordinate as the driver reports it: down to its step (the character cell, the
// doubled pixel).
int Snap(int value, int step) {
  // Rounds toward minus infinity, where plain division would round toward zero: with step 8, 639
  // gives 632 and -1 gives -8.
  const int q = value >= 0 ? value / step : -((-value + step - 1) / step);
  return q * step;
}

}  // namespace

MouseSpace MouseSpaceOf(int mode) {
  switch (mode) {
    case 0: return {640, 200, 8, 8};
    case 7:
    case 13: return {640, 200, 2, 1};
    case 12: return {640, 480, 1, 1};
    default: return {640, 200, 1, 1};
  }
}

Mouse::Mouse(Clock& clock, Cpu& cpu, const Screen& screen, InputWait& waits)
    : clock_(clock), screen_(screen), waits_(waits) {
  // The handler captures this object's address, so the Mouse must stay in place while the vector
  // can be called.
  cpu.InstallService(kVector, [this](Registers& regs) { Call(regs); }, EntryArea::kDos);
  FollowMode();
}

int Mouse::x() const { return Snap(x_, space_.step_x); }
int Mouse::y() const { return Snap(y_, space_.step_y); }

void Mouse::FollowMode() {
  // The starting mode_ of -1 makes the constructor's call set up the ranges even for mode 0.
  if (screen_.mode() == mode_) return;
  mode_ = screen_.mode();
  space_ = MouseSpaceOf(mode_);
  SetUpForMode();
}

void Mouse::SetUpForMode() {
  min_x_ = 0;
  max_x_ = space_.width - space_.step_x;
  min_y_ = 0;
  max_y_ = space_.height - space_.step_y;
  x_ = space_.width / 2;
  y_ = space_.height / 2;
  hide_count_ = -1;
}

void Mouse::Place(int x, int y) {
  x_ = std::clamp(x, min_x_, max_x_);
  y_ = std::clamp(y, min_y_, max_y_);
}

void Mouse::Changed() { waits_.NoteInput(); }

void Mouse::Call(Registers& regs) {
  called_ = true;
  FollowMode();
  if (regs.ax == static_cast<uint16_t>(Function::kState)) {
    // StartPoll charges the hardware read itself; going through the general charge below as well
    // would count as other work and break the run of empty polls.
    waits_.StartPoll();
    if (host_poll_) host_poll_();
    // The charge and the host's poll both run other code, so the mode is checked again before the
    // position is reported.
    FollowMode();
    regs.bx = buttons_;
    regs.cx = static_cast<uint16_t>(x());
    regs.dx = static_cast<uint16_t>(y());
    // Compared with the last answer, not with each movement: a pointer that moved away and came
    // back finds nothing new.
    const bool found = x() != told_x_ || y() != told_y_ || buttons_ != told_buttons_;
    told_x_ = x();
    told_y_ = y();
    told_buttons_ = buttons_;
    waits_.EndPoll(found);
    return;
  }

  clock_.ChargeNs(cost::kHardwareReadNs);
  if (host_poll_) host_poll_();
  FollowMode();
  // Taken as signed, so FFFFh is -1 and is clamped to the range's minimum.
  const auto cx = static_cast<int16_t>(regs.cx);
  const auto dx = static_cast<int16_t>(regs.dx);
  switch (static_cast<Function>(regs.ax)) {
    case Function::kReset:
      SetUpForMode();
      buttons_ = 0;
      regs.ax = kInstalled;
      regs.bx = kButtonCount;
      break;
    case Function::kShow:
      // Stops at 0, so surplus shows are not saved up: after two hides from 0 the count is -2 and
      // two shows are needed.
      if (hide_count_ < 0) ++hide_count_;
      break;
    case Function::kHide:
      --hide_count_;
      break;
    case Function::kSetPosition:
      Place(cx, dx);
      break;
    case Function::kHorizontalRange:
      // Sorting the limits also keeps the precondition of std::clamp in Place, that the minimum is
      // not above the maximum.
      min_x_ = std::min(cx, dx);
      max_x_ = std::max(cx, dx);
      Place(x_, y_);
      break;
    case Function::kVerticalRange:
      min_y_ = std::min(cx, dx);
      max_y_ = std::max(cx, dx);
      Place(x_, y_);
      break;
    default:
      // A function this driver does not have leaves the registers as they were.
      break;
  }
}

void Mouse::MoveTo(int x, int y) {
  FollowMode();
  const int old_x = this->x();
  const int old_y = this->y();
  Place(x, y);
  // Compares the rounded positions: in mode 0 a move from 320 to 327 still reports 320 and is no
  // input.
  if (this->x() != old_x || this->y() != old_y) Changed();
}

void Mouse::MoveToPicture(double fx, double fy) {
  FollowMode();
  // A point outside the picture stays at its edge.
  const auto along = [](double f, int size) {
    // Written as a negation so that NaN also gives 0. With size 640, 0.5 gives 320 and 1.0 gives
    // 639.
    if (!(f > 0)) return 0;
    return std::min(static_cast<int>(std::floor(f * size)), size - 1);
  };
  MoveTo(along(fx, space_.width), along(fy, space_.height));
}

void Mouse::SetButton(MouseButton button, bool down) {
  const auto bit = static_cast<uint8_t>(button);
  const auto now = static_cast<uint8_t>(down ? buttons_ | bit : buttons_ & ~bit);
  if (now == buttons_) return;
  buttons_ = now;
  Changed();
}

}  // namespace platform
