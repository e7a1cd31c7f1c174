// The start of the game: the screen, the three pictures drawn and captured, and the
// mouse reached through the routine held as data.

#include "platform/console/number_text.h"
#include "whumpa/whumpa.h"

namespace whumpa {

void Whumpa::StartGame() {
  PrepareGame();
  Play();
}

void Whumpa::PrepareGame() {
  platform::Screen& screen = machine_.screen();
  // The screen is still in the mode the program started in.
  screen.Clear();
  screen.SetMode(kScreenMode);
  machine_.random().Seed(machine_.TimeOfDay());
  MakeSprites();

  LoadMouseStub();
  // The reset's answer is not looked at: the program does not test for a driver.
  int16_t function = kMouseReset;
  CallMouse(function);
  // One position read, thrown away, leaves function 3 in the routine for every later
  // ReadMouse; before it, a read would reset the driver three times.
  function = kMousePositionAndButtons;
  CallMouse(function);

  state_ = GameState{};
}

void Whumpa::MakeSprites() {
  platform::Screen& screen = machine_.screen();
  DrawBucketPicture();
  DrawBomberPicture();
  DrawBombPicture();
  screen.Get(kBucketRect.x1, kBucketRect.y1, kBucketRect.x2, kBucketRect.y2, bucket_sprite_);
  screen.Get(kBomberRect.x1, kBomberRect.y1, kBomberRect.x2, kBomberRect.y2, bomber_sprite_);
  screen.Get(kBombRect.x1, kBombRect.y1, kBombRect.x2, kBombRect.y2, bomb_sprite_);
  screen.Clear();
}

void Whumpa::DrawBucketPicture() {
  platform::Screen& screen = machine_.screen();
  screen.FillBox(30, 30, 70, 40, kBrown);
  screen.FillBox(25, 34, 75, 45, kBrown);
  screen.Line(27, 34, 27, 45, kBlack);
  // The stripes are 5 columns apart, so two neighbouring columns of the brown never both
  // fall on one: the catch test reads two.
  for (int x = 32; x <= 72; x += 5) screen.Line(x, 30, x, 45, kBlack);
  // This line lies outside the captured rectangle and is never seen.
  screen.Line(77, 34, 77, 45, kBlack);
}

void Whumpa::DrawBomberPicture() {
  platform::Screen& screen = machine_.screen();
  // The white head with a black band and two white rings in it.
  screen.Circle(200, 30, 20, kWhite);
  screen.Paint(200, 30, kWhite, kWhite);
  screen.FillBox(183, 20, 217, 28, kBlack);
  screen.Circle(190, 24, 3, kWhite);
  screen.Circle(210, 24, 3, kWhite);
  // A white block under the head, the grey body and a brown strip below it.
  screen.FillBox(187, 40, 213, 60, kWhite);
  screen.FillBox(170, 55, 230, 95, kDarkGrey);
  screen.FillBox(168, 96, 232, 106, kBrown);
  screen.Line(195, 40, 206, 40, kBlack);
  screen.Line(180, 65, 180, 95, kBlack);
  screen.Line(220, 65, 220, 95, kBlack);
  screen.FillBox(171, 60, 229, 65, kBlack);
  screen.FillBox(171, 70, 229, 75, kBlack);
  screen.FillBox(171, 80, 229, 85, kBlack);
}

void Whumpa::DrawBombPicture() {
  platform::Screen& screen = machine_.screen();
  // The fuse, from about (405,23) down to about (397,53).
  screen.Circle(450, 50, 53, kWhite, platform::CircleShape{2.6, 3.2, std::nullopt});
  // The yellow body; its fill paints over the part of the fuse inside it.
  screen.Circle(400, 50, 15, kYellow);
  screen.Paint(400, 50, kYellow, kYellow);
  // The mouth, the lower arc, and the eyes.
  screen.Circle(400, 50, 11, kBlack, platform::CircleShape{3.0, 0.1, std::nullopt});
  screen.Circle(394, 44, 3, kBlack);
  screen.Circle(406, 44, 3, kBlack);
  // The flame at the tip of the fuse.
  screen.Circle(405, 23, 3, kRed);
  screen.Paint(405, 23, kRed);
}

void Whumpa::LoadMouseStub() {
  size_t index = 0;
  for (std::string_view line : kMouseStubData) {
    // Each line is a list of literals separated by commas, read one by one.
    size_t start = 0;
    for (;;) {
      const size_t comma = line.find(',', start);
      const std::string_view item = line.substr(start, comma == std::string_view::npos ? line.size() - start : comma - start);
      mouse_stub_.at(index++) = static_cast<uint8_t>(static_cast<int>(platform::NumberScan(item)));
      if (comma == std::string_view::npos) break;
      start = comma + 1;
    }
  }
}

void Whumpa::CallMouse(int16_t& function) {
  mouse_stub_[kFunctionByte] = static_cast<uint8_t>(function & 0xFF);
  // The routine stores its register into a variable of its own that nothing reads.
  int16_t scratch = 0;
  CallMouseStub(scratch);
}

void Whumpa::ReadMouse(int16_t& vertical, int16_t& horizontal, int16_t& buttons) {
  // The function byte stays as the start-up left it: function 3.
  mouse_stub_[kSelectorByte] = kSelectVertical;
  CallMouseStub(vertical);
  mouse_stub_[kSelectorByte] = kSelectHorizontal;
  CallMouseStub(horizontal);
  mouse_stub_[kSelectorByte] = kSelectButtons;
  CallMouseStub(buttons);
}

void Whumpa::CallMouseStub(int16_t& variable) { machine_.CallMachineCode(mouse_stub_, {&variable}); }

}  // namespace whumpa
