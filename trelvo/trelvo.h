#pragma once
// TRELVO, the icon desktop: ten icons on a mode-13 screen, a keyboard cursor steered
// over them, and the applications that SPACE on an icon centre opens. The program's
// module-level state (the cursor, its two images, the help flag, the star table) lives
// in the members of `Trelvo`.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/machine/machine.h"

namespace trelvo {

namespace keys = platform::keys;

// Colours of the default palette that the desktop and its applications use.
using platform::colour::kBlack;
using platform::colour::kBlue;
using platform::colour::kBrown;
using platform::colour::kDarkGrey;
using platform::colour::kGreen;
using platform::colour::kLightBlue;
using platform::colour::kLightGreen;
using platform::colour::kLightGrey;
using platform::colour::kLightMagenta;
using platform::colour::kLightRed;
using platform::colour::kMagenta;
using platform::colour::kRed;
using platform::colour::kWhite;
using platform::colour::kYellow;

// The two looks of the cursor, as the cursor menu's keys 1 and 2 choose them.
enum class CursorType : uint8_t { kArrow = 1, kReticle = 2 };

// The one cursor of the program, shared with the applications. The position is always a
// whole multiple of 5 and is compared exactly with the icon centres.
struct DesktopCursor {
  float x = 200;  // hot-spot column, 0 to 305
  float y = 100;  // hot-spot row, 0 to 185
  CursorType type = CursorType::kArrow;
};

// What SPACE on an icon centre opens.
enum class Application : uint8_t {
  kCalculator,
  kQuit,
  kPong,
  kCursorMenu,
  kStarField,
  kShellPrompt,
  kFreeNet,
  kAbout,
  kHelp,
  kGuess,
};

struct Icon {
  float x = 0;  // icon centre
  float y = 0;
  Application application = Application::kQuit;
};

// The icons in the order in which the desktop compares the cursor with them.
inline constexpr std::array<Icon, 10> kIconTable{{
    {35, 65, Application::kCalculator},
    {35, 125, Application::kQuit},
    {95, 65, Application::kPong},
    {95, 95, Application::kCursorMenu},
    {155, 95, Application::kStarField},
    {155, 125, Application::kShellPrompt},
    {95, 125, Application::kFreeNet},
    {155, 65, Application::kAbout},
    {35, 95, Application::kHelp},
    {215, 65, Application::kGuess},
}};

// One star of the star field, in pixels and pixels a frame.
struct Star {
  float x = 0;
  float y = 0;
  float dx = 0;
  float dy = 0;
  float colour = 0;
};

// An image block of 11 x 11 mode-13 pixels, held as the program holds it: 101 elements
// of four bytes, of which the block uses 125 bytes.
using CursorImage = std::array<uint8_t, 404>;

class Trelvo {
 public:
  explicit Trelvo(platform::Machine& machine) : machine_(machine) {}

  // The main routine: the start-up and the desktop, then the end of the program.
  void RunModule();
  // Builds the cursor images, sets the cursor to its start and runs the desktop.
  void StartUp();
  // The desktop and the applications it opens, from one loop; returns when SPACE away
  // from every icon ends the program.
  void RunDesktop();
  // The desktop picture on a cleared mode-13 screen.
  void DrawDesktopPicture();

  // The applications, each returning to the desktop.
  void ShowAbout();
  void ShowCursorMenu();
  void ShowFreeNet();
  void RunCalculator();
  void PlayGuess();
  void ShowHelp();
  void ResumeHelp();
  void RunShellPrompt();
  void PlayPong();
  void RunStarField();

  const DesktopCursor& cursor() const { return cursor_; }
  bool help_pending() const { return help_pending_; }
  const CursorImage& arrow_image() const { return arrow_image_; }
  const CursorImage& reticle_image() const { return reticle_image_; }
  const std::array<Star, 200>& stars() const { return stars_; }

 private:
  // The states of the desktop loop.
  enum class DesktopState : uint8_t { kDesktop, kApplication, kHelpResumed, kEnded };

  // Draws both cursor images and captures them.
  void BuildCursorImages();
  // Shows the desktop and moves the cursor until SPACE.
  void RunCursorLoop();
  // Puts the cursor image of the current type with XOR at its place.
  void PutCursor();
  // The application whose icon centre the cursor's hot spot is on; false when none.
  bool ChosenIcon(Application& chosen) const;
  void RunApplication(Application application);

  // The help loop, shared by both entries; returns through the exit choice.
  void RunHelpLoop();

  // Pong's pieces.
  void ShowPongScores(float player_score, float computer_score);
  void DrawPongDigit(float score, int x_offset);
  // A tone that marks a change of the ball's heading.
  void SoundBounce();

  // The star field's update of one star.
  void UpdateStar(Star& star);

  // Text output shorthands.
  void Print(std::string_view item);
  void PrintLine(std::string_view item = {});
  // Polls until any key arrives and discards it.
  void KeyWait();

  platform::Machine& machine_;
  DesktopCursor cursor_;
  CursorImage arrow_image_{};
  CursorImage reticle_image_{};
  bool help_pending_ = false;
  // The star table outlives a visit of the star field.
  std::array<Star, 200> stars_{};
};

}  // namespace trelvo
