#pragma once
// telbrix: lists the BMP pictures of the current directory, shows the 16-colour picture
// the user names with its own palette in mode 12, and saves the top-left 32 x 33 pixels
// of the screen as a screen-clip file (a memory image) under a second name, twice: the
// second clip one pixel further right replaces the first.

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/machine/machine.h"

namespace telbrix {

class Telbrix {
 public:
  // SpriteBuffer, 691 four-byte elements, lives in conventional memory at 2000:0000
  // (128 KB up, clear of DOS and the program), where the memory-image save and load
  // take it from and put it back.
  static constexpr uint16_t kSpriteSegment = 0x2000;
  static constexpr uint16_t kSpriteOffset = 0x0000;
  static constexpr size_t kSpriteBufferBytes = 691 * 4;
  // The clip file holds the first 1000 bytes of SpriteBuffer.
  static constexpr uint16_t kClipBytes = 1000;
  // The channel the picture is read on.
  static constexpr int kPictureChannel = 1;

  explicit Telbrix(platform::Machine& machine) : machine_(machine) {}

  // The main routine: listing, picture, the two clips saved and shown, a key, the end.
  void ConverterMain();
  // Reads, checks and draws the picture; ends the program on a missing or unfit file.
  // The picture stays open on channel 1 for the caller to close.
  void ShowBmp(const std::string& name);
  // Loads the clip file into SpriteBuffer and puts it with its top-left corner at (x, y).
  void ShowSpriteFile(const float& x, const float& y, const std::string& name);

 private:
  // Zeroes SpriteBuffer.
  void CreateSpriteBuffer();
  // Captures the rectangle of the screen into SpriteBuffer from its first element.
  void CaptureBlock(int x1, int y1, int x2, int y2);
  // Writes the clip file from SpriteBuffer.
  void SaveClip(const std::string& name);
  // Fills the whole screen (and beyond, clipped) with colour 15, white until the
  // picture's palette gives it another colour.
  void FillWhite();

  platform::Machine& machine_;
  std::string picture_name_;
  std::string clip_name_;
};

}  // namespace telbrix
