#include "telbrix/telbrix.h"

#include <algorithm>
#include <vector>

#include "platform/console/arith.h"
#include "platform/console/strings.h"
#include "telbrix/bmp.h"

namespace telbrix {

using platform::OpenMode;

void Telbrix::ConverterMain() {
  platform::Screen& screen = machine_.screen();
  platform::Console& console = machine_.console();
  platform::Dos& dos = machine_.dos();

  dos.Close(kPictureChannel);
  CreateSpriteBuffer();
  screen.SetMode(12);
  // A folder without pictures lists no names, and a name is asked for all the same: a
  // picture may be kept under another.
  if (!dos.List("*.bmp").empty()) dos.PrintListing("*.bmp");
  picture_name_ = console.InputText("Enter BMP >", false);

  screen.Clear();
  FillWhite();
  ShowBmp(picture_name_);
  dos.CloseAll();

  // The prompt for the clip's name stands at row 15, below the block it saves.
  screen.Locate(15, 1);
  CaptureBlock(0, 0, 31, 32);
  clip_name_ = console.InputText("Saved Filename >", false);
  SaveClip(clip_name_);

  float x = 0;
  float y = 0;
  FillWhite();
  ShowSpriteFile(x, y, clip_name_);

  // The second clip, one pixel further right, replaces the first under the same name.
  CaptureBlock(1, 0, 32, 32);
  SaveClip(clip_name_);

  screen.Clear();
  // The mode and pages are already these: selecting them again changes nothing.
  screen.SetMode(12);
  FillWhite();
  ShowSpriteFile(x, y, clip_name_);

  machine_.keyboard().WaitKey();
  machine_.End();
}

void Telbrix::ShowBmp(const std::string& name) {
  platform::Screen& screen = machine_.screen();
  platform::Console& console = machine_.console();
  platform::Dos& dos = machine_.dos();

  if (platform::TrimLeft(platform::TrimRight(name)).empty()) machine_.End();

  dos.Open(name, OpenMode::kBinary, kPictureChannel);
  const int64_t length = dos.Length(kPictureChannel);
  if (length == 0) {
    console.PrintLine("File not found!");
    dos.CloseAll();
    // The open has created a missing file empty; an empty file of that name that was
    // there already goes with it (intended).
    dos.Delete(name);
    machine_.End();
  }

  const std::string head = dos.Get(kPictureChannel, 1, kBmpHeaderBytes);
  switch (CheckBmp(head, length)) {
    case BmpVerdict::kShow:
      break;
    case BmpVerdict::kNotValid:
      console.PrintLine("Not a valid *.BMP file!");
      machine_.End();
    case BmpVerdict::kCompressed:
      // The message's spelling is the program's own (intended).
      console.PrintLine("This program will not diplay RLE encoded files");
      machine_.End();
  }
  const BmpHeader header = BmpHeader::From(head);

  // The palette and whatever lies before the pixel data; only the 16 entries are used.
  const int64_t before_pixels = static_cast<int64_t>(header.pixel_offset()) - kBmpHeaderBytes;
  std::string palette;
  if (before_pixels > 0) {
    palette = dos.Get(kPictureChannel, kBmpHeaderBytes + 1,
                      static_cast<size_t>(std::min<int64_t>(before_pixels, kPaletteBytes)));
  }
  // Attribute 15, used for the white fills, takes the picture's entry 15 from here on.
  for (int attribute = 0; attribute < kPaletteEntries; ++attribute) {
    screen.SetPalette(attribute, PaletteValue(palette, attribute));
  }

  // Rows are read until the file ends, not counted against the height; the first row
  // read lands at y = height, one pixel low (intended).
  const int32_t width = header.width();
  const int64_t row_length = BmpRowLength(width);
  int y = BmpFirstRowY(header.height());
  int64_t position = static_cast<int64_t>(header.pixel_offset()) + 1;
  do {
    const int64_t left = std::max<int64_t>(0, length - position + 1);
    const int64_t take = std::min(row_length, left);
    // A row below the screen draws nothing: it is passed over unread.
    if (y < screen.height()) {
      const std::string row = dos.Get(kPictureChannel, position, static_cast<size_t>(take));
      DrawBmpRow(screen, row, width, y);
    }
    position += take;
    --y;
    // The rows after one drawn at the top lie above the screen: the picture is done.
    if (y < 0) break;
  } while (position <= length);
}

void Telbrix::ShowSpriteFile(const float& x, const float& y, const std::string& name) {
  // The data goes to SpriteBuffer whatever address the file names; its length is the
  // file's own.
  machine_.dos().LoadMemory(name, std::make_pair(kSpriteSegment, kSpriteOffset));
  std::vector<uint8_t> block(kSpriteBufferBytes, 0);
  machine_.memory().ReadBlock(platform::Memory::Linear(kSpriteSegment, kSpriteOffset), block);
  machine_.screen().Put(platform::RoundToInteger(x), platform::RoundToInteger(y), block,
                        platform::PutAction::kCopy);
}

void Telbrix::CreateSpriteBuffer() {
  const std::vector<uint8_t> zeros(kSpriteBufferBytes, 0);
  machine_.memory().WriteBlock(platform::Memory::Linear(kSpriteSegment, kSpriteOffset), zeros);
}

void Telbrix::CaptureBlock(int x1, int y1, int x2, int y2) {
  const uint32_t at = platform::Memory::Linear(kSpriteSegment, kSpriteOffset);
  std::vector<uint8_t> block(kSpriteBufferBytes, 0);
  machine_.memory().ReadBlock(at, block);
  machine_.screen().Get(x1, y1, x2, y2, block);
  machine_.memory().WriteBlock(at, block);
}

void Telbrix::SaveClip(const std::string& name) {
  machine_.dos().SaveMemory(name, kSpriteSegment, kSpriteOffset, kClipBytes);
}

void Telbrix::FillWhite() { machine_.screen().FillBox(0, 0, 640, 480, platform::colour::kWhite); }

}  // namespace telbrix
