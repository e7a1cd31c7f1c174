// The desktop: start-up with its two cursor images, the cursor loop and the dispatch to
// the applications.

#include "trelvo/trelvo.h"

namespace trelvo {

namespace {

constexpr int kDesktopMode = 13;

// The cursor moves 5 pixels a key.
constexpr float kStep = 5;
constexpr float kRightBound = 305;
constexpr float kBottomBound = 185;
// The reticle's image reaches 5 pixels left of and above its hot spot, and a block that
// does not lie wholly on the screen cannot be put: its hot spot stops 5 pixels from the
// left and top edges. No icon centre lies that close to them.
constexpr float kReticleReach = 5;

}  // namespace

void Trelvo::RunModule() {
  StartUp();
  machine_.End(0);
}

void Trelvo::StartUp() {
  BuildCursorImages();
  cursor_ = DesktopCursor{};
  help_pending_ = false;
  RunDesktop();
}

void Trelvo::BuildCursorImages() {
  platform::Screen& s = machine_.screen();
  s.SetMode(kDesktopMode);

  // The arrow, its tip at (100,100): a filled head and a tail.
  s.Line(100, 100, 105, 105, kWhite);
  s.Line(105, 105, 100, 107, kWhite);
  s.Line(100, 107, 100, 100, kWhite);
  s.Paint(101, 103, kWhite, kWhite);
  s.Line(100, 100, 105, 110, kWhite);
  s.Get(100, 100, 110, 110, arrow_image_);

  // The reticle centred on (155,155): a ring at the mode's aspect, the centre pixel and
  // four ticks.
  s.Circle(155, 155, 5, kWhite);
  s.PSet(155, 155, kWhite);
  s.Line(150, 155, 152, 155, kWhite);
  s.Line(158, 155, 160, 155, kWhite);
  s.Line(155, 150, 155, 152, kWhite);
  s.Line(155, 158, 155, 160, kWhite);
  s.Get(150, 150, 160, 160, reticle_image_);

  s.Clear();
}

void Trelvo::PutCursor() {
  platform::Screen& s = machine_.screen();
  if (cursor_.type == CursorType::kArrow) {
    s.Put(static_cast<int>(cursor_.x), static_cast<int>(cursor_.y), arrow_image_, platform::PutAction::kXor);
  } else {
    s.Put(static_cast<int>(cursor_.x - 5), static_cast<int>(cursor_.y - 5), reticle_image_,
          platform::PutAction::kXor);
  }
}

void Trelvo::RunCursorLoop() {
  const float left_bound = cursor_.type == CursorType::kReticle ? kReticleReach : 0;
  const float top_bound = cursor_.type == CursorType::kReticle ? kReticleReach : 0;
  for (;;) {
    PutCursor();
    const platform::KeyCode key = machine_.keyboard().ReadKey();
    // The second XOR put removes the cursor and leaves the picture as it was.
    PutCursor();
    if (key == keys::kLeft && cursor_.x > left_bound) {
      cursor_.x -= kStep;
    } else if (key == keys::kRight && cursor_.x < kRightBound) {
      cursor_.x += kStep;
    } else if (key == keys::kUp && cursor_.y > top_bound) {
      cursor_.y -= kStep;
    } else if (key == keys::kDown && cursor_.y < kBottomBound) {
      cursor_.y += kStep;
    }
    if (key == keys::kSpace) return;
  }
}

bool Trelvo::ChosenIcon(Application& chosen) const {
  // Only the exact centre counts; there is no hit box.
  for (const Icon& icon : kIconTable) {
    if (icon.x == cursor_.x && icon.y == cursor_.y) {
      chosen = icon.application;
      return true;
    }
  }
  return false;
}

void Trelvo::RunDesktop() {
  // One loop runs the desktop and every application, so that coming back to the desktop
  // never nests a call.
  DesktopState state = DesktopState::kDesktop;
  Application chosen = Application::kQuit;
  while (state != DesktopState::kEnded) {
    switch (state) {
      case DesktopState::kDesktop: {
        platform::Screen& s = machine_.screen();
        // Mode 13 already in force changes nothing: palette and text colour carry over.
        s.SetMode(kDesktopMode);
        s.Clear();
        DrawDesktopPicture();
        RunCursorLoop();
        if (ChosenIcon(chosen)) {
          if (chosen == Application::kQuit) machine_.End(0);
          state = DesktopState::kApplication;
        } else {
          state = help_pending_ ? DesktopState::kHelpResumed : DesktopState::kEnded;
        }
        break;
      }
      case DesktopState::kApplication:
        RunApplication(chosen);
        state = DesktopState::kDesktop;
        break;
      case DesktopState::kHelpResumed:
        ResumeHelp();
        state = DesktopState::kDesktop;
        break;
      case DesktopState::kEnded:
        break;
    }
  }
}

void Trelvo::RunApplication(Application application) {
  switch (application) {
    case Application::kCalculator: RunCalculator(); break;
    case Application::kQuit: machine_.End(0);
    case Application::kPong: PlayPong(); break;
    case Application::kCursorMenu: ShowCursorMenu(); break;
    case Application::kStarField: RunStarField(); break;
    case Application::kShellPrompt: RunShellPrompt(); break;
    case Application::kFreeNet: ShowFreeNet(); break;
    case Application::kAbout: ShowAbout(); break;
    case Application::kHelp: ShowHelp(); break;
    case Application::kGuess: PlayGuess(); break;
  }
}

void Trelvo::Print(std::string_view item) { machine_.console().Print(item); }

void Trelvo::PrintLine(std::string_view item) { machine_.console().PrintLine(item); }

void Trelvo::KeyWait() { machine_.keyboard().WaitKey(); }

}  // namespace trelvo
