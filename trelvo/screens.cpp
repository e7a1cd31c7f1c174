// The about screen, the cursor menu and the Free Net screen: short screens in the
// desktop's mode 13 that print at the left edge, wait for keys and return.

#include "trelvo/trelvo.h"

namespace trelvo {

void Trelvo::ShowAbout() {
  platform::Screen& s = machine_.screen();
  s.Clear();
  s.SetColour(kYellow);
  PrintLine("About TRELVO");
  PrintLine();
  s.SetColour(kWhite);
  PrintLine("Written one evening at a time, at home");
  PrintLine("as a small hobby project.  TRELVO");
  PrintLine("took only 5 hours of computer");
  PrintLine("time to complete.  It is pretty");
  PrintLine("versatile, because it has its");
  PrintLine("own OS, games, and utilities.");
  PrintLine("Enjoy!");
  KeyWait();
  // The text colour stays white for the screens that follow in mode 13.
  s.Clear();
}

void Trelvo::ShowCursorMenu() {
  platform::Screen& s = machine_.screen();
  s.Clear();
  // In the text colour left by the screen before: this screen sets none.
  PrintLine("This is the cursor menu.");
  PrintLine("There are two cursor types.");
  PrintLine("To select the left cursor,");
  PrintLine("press 1.  For the one on the");
  PrintLine("right, press 2.");
  s.Put(100, 120, arrow_image_, platform::PutAction::kCopy);
  s.Put(220, 120, reticle_image_, platform::PutAction::kCopy);
  platform::KeyCode key;
  while (key != "1" && key != "2") key = machine_.keyboard().ReadKey();
  cursor_.type = key == "1" ? CursorType::kArrow : CursorType::kReticle;
  s.Clear();
}

void Trelvo::ShowFreeNet() {
  platform::Screen& s = machine_.screen();
  s.Clear();
  s.SetColour(kLightBlue);
  PrintLine("Free Internet Connect -");
  s.SetColour(kLightMagenta);
  PrintLine("Press a key to commence.");
  KeyWait();
  s.Clear();
  s.SetColour(kLightGreen);
  PrintLine("Pssh, like you'd really get");
  PrintLine("the Internet for free using");
  PrintLine("this program!");
  KeyWait();
  // The desktop clears the screen; the light green stays in force.
}

}  // namespace trelvo
