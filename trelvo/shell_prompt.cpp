// Dravo, the command prompt: a few built-in commands answered here, every other line
// handed to the DOS command interpreter, which writes on the same screen.

#include <string>

#include "trelvo/trelvo.h"

namespace trelvo {

namespace {

// Shown as the prompt; only the prompt's text, never the process's current drive.
enum class PromptDrive : uint8_t { kC = 1, kA = 2 };

// True when the line is "color 1" to "color 15", exactly; `colour` is then its number.
bool IsColourCommand(const std::string& line, int& colour) {
  for (int n = kBlue; n <= kWhite; ++n) {
    if (line == "color " + std::to_string(n)) {
      colour = n;
      return true;
    }
  }
  return false;
}

}  // namespace

void Trelvo::RunShellPrompt() {
  platform::Screen& s = machine_.screen();
  s.Clear();
  s.SetMode(12);
  PrintLine("Dravo");
  PrintLine();
  PromptDrive drive = PromptDrive::kC;
  s.SetColour(kLightGrey);

  for (;;) {
    const std::string line = machine_.console().InputText(drive == PromptDrive::kC ? "C:\\>" : "A:\\>", false);
    int colour = 0;
    // The built-in commands are compared exactly, letter case and all.
    if (line == "a:" || line == "A:") {
      drive = PromptDrive::kA;
    } else if (line == "c:" || line == "C:") {
      drive = PromptDrive::kC;
    } else if (line == "help") {
      PrintLine("Dravo is amazingly easy, it's basically DOS.");
      PrintLine("Type 'reference' to get all the extra commands.");
      PrintLine("That's all you really need to know.");
    } else if (line == "reference") {
      PrintLine("Reference Thing:");
      PrintLine();
      PrintLine("help             - the help screen");
      PrintLine("reference        - this screen");
      PrintLine("color 1         - changes text color (numbers 1-15 can be used)");
      PrintLine("quit             - leave Dravo and go to main menu");
    } else if (IsColourCommand(line, colour)) {
      s.SetColour(colour);
    } else if (line == "quit") {
      return;
    } else {
      // Everything else, the empty line included, is the interpreter's; it writes from
      // the prompt's cursor on and leaves the cursor where it ends.
      machine_.dos().Shell(line);
    }
  }
}

}  // namespace trelvo
