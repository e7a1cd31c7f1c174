// Guess the number: a whole number from 1 to 100, ten guesses answered with "Try
// higher!" or "Try lower!", then the outcome and a key.

#include "platform/console/arith.h"
#include "platform/console/number_text.h"
#include "trelvo/trelvo.h"

namespace trelvo {

void Trelvo::PlayGuess() {
  platform::Screen& s = machine_.screen();
  platform::Console& c = machine_.console();
  s.SetMode(12);
  s.Clear();
  s.SetColour(kLightBlue);
  PrintLine("Guess!");
  PrintLine();
  PrintLine("Guess the number between 1 and 100.");
  PrintLine("Enter your guess.");

  machine_.random().Seed(machine_.TimeOfDay());
  const float target =
      platform::StoreSingle(platform::Floor(platform::MultiplySingle(machine_.random().Next(), 100)) + 1);
  float guesses_left = 10;
  float guess = 0;
  do {
    Print("You have");
    Print(platform::PrintedNumber(guesses_left));
    PrintLine("guesses.");
    guess = c.InputSingle("");
    if (guess < target) {
      PrintLine("Try higher!");
    } else if (guess > target) {
      PrintLine("Try lower!");
    }
    guesses_left = platform::SubtractSingle(guesses_left, 1);
  } while (guess != target && guesses_left != 0);

  if (guess == target) {
    PrintLine("You got the number!");
  } else {
    PrintLine("You didn't get the number in the time given.");
  }
  KeyWait();
}

}  // namespace trelvo
