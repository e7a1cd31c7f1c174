#pragma once
// telbrix: lists the BMP pictures of the current directory, shows the 16-colour picture
// the user names with its own palette, saves the top-left 32 x 33 pixels of the screen
// as a screen-clip file (a memory image of the captured block), shows it, and replaces
// that file with the block one pixel further right.

#include <cstdint>
#include <string>

#include "platform/machine/machine.h"

namespace telbrix {

class BmpViewer {
 public:
  // Where `SpriteBuffer` lives in the emulated memory, and its size: 691 four-byte
  // elements.
  static constexpr uint16_t kSpriteSegment = 0x2E1B;
  static constexpr uint16_t kSpriteOffset = 0x0000;
  static constexpr uint16_t kSpriteBufferBytes = 691 * 4;
  // How much of `SpriteBuffer` a clip file holds.
  static constexpr uint16_t kClipBytes = 1000;

  explicit BmpViewer(platform::Machine& machine);

  // The program: listing, prompts, picture, the two clips, the key wait; ends it.
  [[noreturn]] void ConverterMain();
  // Reads, checks and draws the picture, or ends the program with its message. File 1
  // stays open for the caller.
  void ShowBmp(std::string& name);
  // Loads a clip file into `SpriteBuffer` and puts its block at (x, y).
  void ShowSpriteFile(float& x, float& y, std::string& name);

 private:
  // Captures the block (x1, y1)-(x2, y2) into `SpriteBuffer`.
  void CaptureIntoSpriteBuffer(int x1, int y1, int x2, int y2);
  // Prints a refusal on its own line and ends the program.
  [[noreturn]] void Refuse(const char* message);

  platform::Machine& machine_;
  platform::Screen& screen_;
  platform::Console& console_;
  platform::Dos& dos_;
};

}  // namespace telbrix
