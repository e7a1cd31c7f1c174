// A small program for the platform's end-to-end tests: it draws in mode 13, prints,
// waits for keys and ends with the number of keys it read as its exit code.

#include <string>

#include "platform/host/run.h"

namespace {

void RunDemo(platform::Machine& m) {
  platform::Screen& s = m.screen();
  platform::Console& c = m.console();
  s.SetMode(13);
  namespace colour = platform::colour;
  s.FillBox(10, 10, 60, 40, colour::kRed);
  s.Box(5, 5, 65, 45, colour::kWhite);
  s.Line(0, 199, 319, 0, colour::kYellow);
  s.Circle(160, 100, 30, colour::kLightGreen);
  s.Paint(160, 100, colour::kGreen, colour::kLightGreen);
  s.Locate(20, 1);
  c.PrintLine("Press keys, Esc ends");
  int keys = 0;
  for (;;) {
    const platform::KeyCode k = m.keyboard().ReadKey();
    ++keys;
    if (k == platform::keys::kEscape) break;
    if (platform::IsExtended(k)) {
      c.Print("<" + std::to_string(static_cast<unsigned char>(k[1])) + ">");
    } else {
      c.Print(k);
    }
  }
  c.NewLine();
  c.PrintLine("Bye");
  m.End(keys);
}

}  // namespace

int main(int argc, char** argv) {
  return platform::host::RunProgram(argc, argv, {"platform_demo", "DEMO"}, RunDemo);
}
