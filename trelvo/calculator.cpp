// The calculator: a menu of five formula types on the monochrome mode-2 screen, the
// operands typed one a line, the answer line, and the menu again until "6". Its numbers
// are singles: every result is stored as a single, and arithmetic that cannot be carried
// out ends the program through the error report.

#include "platform/console/arith.h"
#include "platform/console/number_text.h"
#include "trelvo/trelvo.h"

namespace trelvo {

namespace {

// The operand that ends a running total; typed at the repeated prompt only.
constexpr float kSentinel = -50000;

}  // namespace

void Trelvo::RunCalculator() {
  platform::Screen& s = machine_.screen();
  platform::Console& c = machine_.console();
  // The answer line: the prefix, the number text with its trailing blank, a full stop.
  auto answer = [this](std::string_view prefix, float result) {
    Print(prefix);
    Print(platform::PrintedNumber(result));
    PrintLine(".");
  };
  // A running total over the operands, ended by the sentinel at the repeated prompt.
  auto running_total = [&](std::string_view first_prompt, std::string_view next_prompt, bool subtract) {
    s.Clear();
    PrintLine(first_prompt);
    float a = c.InputSingle("");
    float b = 0;
    do {
      // The operation heads the repetition: the sentinel that ends the list is never used.
      a = subtract ? platform::SubtractSingle(a, b) : platform::AddSingle(a, b);
      PrintLine(next_prompt);
      b = c.InputSingle("");
    } while (b != kSentinel);
    answer("The answer is", a);
  };
  // Two operands and one result.
  auto two_operands = [&](std::string_view first_prompt, std::string_view second_prompt) {
    s.Clear();
    PrintLine(first_prompt);
    const float a = c.InputSingle("");
    PrintLine(second_prompt);
    const float b = c.InputSingle("");
    return std::pair<float, float>{a, b};
  };

  for (;;) {
    s.SetMode(2);
    s.Clear();
    PrintLine("Enter your formula type.");
    PrintLine("1)  Addition");
    PrintLine("2)  Subtraction");
    PrintLine("3)  Multiplication");
    PrintLine("4)  Division");
    PrintLine("5)  Powers");
    PrintLine("6)  Quit");
    const std::string choice = c.InputText("");
    if (choice == "1") {
      running_total("Enter a number.", "Enter next number.  Type -50000 for final answer.", false);
    } else if (choice == "2") {
      running_total("Enter the number to be subtracted.",
                    "Enter the number to subtract.  Type -50000 for final answer.", true);
    } else if (choice == "3") {
      const auto [a, b] = two_operands("Enter first number.", "Enter second number.");
      answer("The answer is", platform::MultiplySingle(a, b));
    } else if (choice == "4") {
      const auto [a, b] = two_operands("Enter number to be divided.", "Enter the divisor.");
      // The division's prefix has a blank of its own, so two blanks stand before a
      // positive quotient; intended.
      answer("The answer is ", platform::DivideSingle(a, b));
    } else if (choice == "5") {
      const auto [a, b] = two_operands("Enter the number.", "What power is the number?");
      answer("The answer is", platform::PowerSingle(a, b));
    } else if (choice == "6") {
      return;
    }
    KeyWait();
  }
}

}  // namespace trelvo
