#pragma once
// The mouse driver behind interrupt 33h, as the platform installs it, and the mouse that
// the host moves under it (the window's pointer, or a headless script's lines).
//
// The driver's functions (AX on entry):
//   0  reset: AX = FFFFh (a driver is installed), BX = 2 (buttons); the pointer centred
//      and hidden, the buttons released, the ranges those of the current mode
//   1  show the pointer (undoes one hide)
//   2  hide the pointer (hides may be nested)
//   3  position and buttons: BX the buttons (bit 0 left, bit 1 right), CX horizontal,
//      DX vertical
//   4  set the position: CX horizontal, DX vertical (kept inside the ranges)
//   7  set the horizontal range: CX minimum, DX maximum (swapped when the wrong way round)
//   8  set the vertical range: CX minimum, DX maximum
// Any other function leaves the registers as they were. Every call costs a read of
// hardware; a call of function 3 is an input poll (InputWait): a program that does
// nothing but read the mouse waits for input.
//
// Coordinates are the driver's own for the screen mode (the mode of the Screen the
// driver watches; a mode change gives the new mode's ranges with the pointer centred
// and hidden, as the driver sees the change of mode):
//   mode 12       x 0-639, y 0-479 (the pixels)
//   modes 13, 7   x 0-638 in steps of 2 (twice the pixel), y 0-199
//   mode 2        x 0-639, y 0-199
//   mode 0 text   x 0-632, y 0-192, both in steps of 8 (8 per character cell)

#include <cstdint>
#include <functional>

#include "platform/cpu/cpu.h"

namespace platform {

class Clock;
class InputWait;
class Screen;

// The buttons as the driver's function 3 reports them in BX.
enum class MouseButton : uint8_t {
  kLeft = 0b01,
  kRight = 0b10,
};

// The driver's coordinate space in one screen mode: x from 0 to width - step_x, y from 0
// to height - step_y, in steps.
struct MouseSpace {
  int width = 640;
  int height = 200;
  int step_x = 1;
  int step_y = 1;
};

// The coordinate space of a screen mode (see the table above).
MouseSpace MouseSpaceOf(int mode);

class Mouse {
 public:
  static constexpr uint8_t kVector = 0x33;

  // Installs the driver behind vector 33h; it follows the mode of `screen`.
  Mouse(Clock& clock, Cpu& cpu, const Screen& screen, InputWait& waits);
  Mouse(const Mouse&) = delete;
  Mouse& operator=(const Mouse&) = delete;

  // --- The driver ---
  // One call of the driver with the registers of INT 33h (what the vector runs).
  void Call(Registers& regs);

  // --- The host's side (the mouse itself) ---
  // Moves the pointer to driver coordinates of the current mode, kept inside the
  // driver's ranges.
  void MoveTo(int x, int y);
  // Moves the pointer to the point of the shown picture at the fractions `fx` and `fy`
  // of its width and height (0 is the left or top edge); a point outside the picture
  // stays at its edge.
  void MoveToPicture(double fx, double fy);
  // Presses or releases one button.
  void SetButton(MouseButton button, bool down);
  // Called at every call of the driver, before it answers: the host brings what the user
  // did since it last looked (the window). Set by the Machine.
  void SetHostPoll(std::function<void()> poll) { host_poll_ = std::move(poll); }

  // --- What the driver holds (for the host and the tests) ---
  // The position as function 3 reports it.
  int x() const;
  int y() const;
  // The buttons as function 3 reports them (bit 0 left, bit 1 right).
  uint8_t buttons() const { return buttons_; }
  // True once the program has called the driver.
  bool called() const { return called_; }
  // True while the pointer is shown (as many shows as hides since the reset).
  bool pointer_shown() const { return hide_count_ == 0; }
  // The ranges that functions 7 and 8 set.
  int min_x() const { return min_x_; }
  int max_x() const { return max_x_; }
  int min_y() const { return min_y_; }
  int max_y() const { return max_y_; }

 private:
  // Takes the ranges of the screen's mode when the mode has changed since the driver
  // last looked.
  void FollowMode();
  // The mode's ranges, the pointer centred and hidden.
  void SetUpForMode();
  void Place(int x, int y);
  // A change that the program can see: it counts as input.
  void Changed();

  Clock& clock_;
  const Screen& screen_;
  InputWait& waits_;
  std::function<void()> host_poll_;
  int mode_ = -1;
  MouseSpace space_;
  int x_ = 0;
  int y_ = 0;
  int min_x_ = 0;
  int max_x_ = 0;
  int min_y_ = 0;
  int max_y_ = 0;
  uint8_t buttons_ = 0;
  bool called_ = false;
  // 0 while the pointer is shown; each hide counts one down.
  int hide_count_ = -1;
  // What function 3 last answered: a poll that finds the same found nothing new.
  int told_x_ = 0;
  int told_y_ = 0;
  uint8_t told_buttons_ = 0;
};

}  // namespace platform
