// The mouse module: the driver reached through a short machine-code routine held in a
// text, MouseCallStub, and the operations built on it.

#include <span>
#include <string>

#include "feedback/feedback.h"
#include "platform/console/arith.h"
#include "platform/console/number_text.h"
#include "platform/console/strings.h"

namespace feedback {

namespace {

// MouseCallStub, in hexadecimal. It loads AX, BX, CX and DX from the four variables
// whose near addresses are its arguments (the first pushed first), sets ES to DS, calls
// the driver (INT 33h), stores AX, BX, CX and DX back and returns far, removing its 8
// bytes of arguments:
//   55; 89 E5                  save BP; BP := SP
//   8B 5E 0C; 8B 07; 50        push the first variable's value
//   8B 5E 0A; 8B 07; 50        push the second variable's value
//   8B 5E 08; 8B 0F            CX := the third variable
//   8B 5E 06; 8B 17            DX := the fourth variable
//   5B; 58                     BX := the second value; AX := the first value
//   1E; 07                     ES := DS
//   CD 33                      the mouse driver
//   53                         save the returned BX
//   8B 5E 0C; 89 07            the first variable := AX
//   58                         AX := the returned BX
//   8B 5E 0A; 89 07            the second variable := the returned BX
//   8B 5E 08; 89 0F            the third variable := CX
//   8B 5E 06; 89 17            the fourth variable := DX
//   5D                         restore BP
//   CA 08 00                   far return, removing 8 bytes of arguments
constexpr const char* kMouseCallStubData[kStubBytes] = {
    "55", "89", "E5", "8B", "5E", "0C", "8B", "07", "50", "8B", "5E", "0A", "8B", "07", "50", "8B",  //
    "5E", "08", "8B", "0F", "8B", "5E", "06", "8B", "17", "5B", "58", "1E", "07", "CD", "33", "53",  //
    "8B", "5E", "0C", "89", "07", "58", "8B", "5E", "0A", "89", "07", "8B", "5E", "08", "89", "0F",  //
    "8B", "5E", "06", "89", "17", "5D", "CA", "08", "00",                                            //
};

// The driver's functions.
constexpr int16_t kMouseResetFunction = 0;
constexpr int16_t kMouseShowFunction = 1;
constexpr int16_t kMouseHideFunction = 2;
constexpr int16_t kMouseStateFunction = 3;
constexpr int16_t kMouseSetPosFunction = 4;
constexpr int16_t kMouseHorizontalRangeFunction = 7;
constexpr int16_t kMouseVerticalRangeFunction = 8;
// The buttons in the BX of function 3.
constexpr int16_t kLeftButtonBit = 0b01;
constexpr int16_t kRightButtonBit = 0b10;

}  // namespace

void Feedback::BuildMouseCallStub() {
  mouse_call_stub_ = platform::Spaces(static_cast<int>(kStubBytes));
  for (size_t position = 0; position < kStubBytes; ++position) {
    const double code = platform::NumberScan(std::string("&H") + kMouseCallStubData[position]);
    mouse_call_stub_[position] = platform::Chr(platform::RoundToInteger(code))[0];
  }
}

void Feedback::MouseCall(int16_t& ax, int16_t& bx, int16_t& cx, int16_t& dx) {
  const std::span<const uint8_t> code(reinterpret_cast<const uint8_t*>(mouse_call_stub_.data()),
                                      mouse_call_stub_.size());
  machine_.CallMachineCode(code, {&ax, &bx, &cx, &dx});
}

void Feedback::MouseState(int16_t& left, int16_t& right, int16_t& horizontal, int16_t& vertical) {
  int16_t ax = kMouseStateFunction;
  int16_t bx = 0;
  int16_t cx = 0;
  int16_t dx = 0;
  MouseCall(ax, bx, cx, dx);
  left = platform::Truth((bx & kLeftButtonBit) != 0);
  right = platform::Truth((bx & kRightButtonBit) != 0);
  horizontal = cx;
  vertical = dx;
}

int16_t Feedback::MouseFunction(int16_t function, int16_t cx, int16_t dx) {
  int16_t ax = function;
  int16_t bx = 0;
  MouseCall(ax, bx, cx, dx);
  return ax;
}

int16_t Feedback::MouseReset() { return MouseFunction(kMouseResetFunction); }

void Feedback::MouseShow() { MouseFunction(kMouseShowFunction); }

void Feedback::MouseHide() { MouseFunction(kMouseHideFunction); }

void Feedback::MouseSetPos(int16_t& horizontal, int16_t& vertical) {
  MouseFunction(kMouseSetPosFunction, horizontal, vertical);
}

void Feedback::MouseSetRange(int16_t& min_horizontal, int16_t& min_vertical, int16_t& max_horizontal,
                             int16_t& max_vertical) {
  MouseFunction(kMouseHorizontalRangeFunction, min_horizontal, max_horizontal);
  MouseFunction(kMouseVerticalRangeFunction, min_vertical, max_vertical);
}

}  // namespace feedback
