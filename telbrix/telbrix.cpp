#include "telbrix/telbrix.h"

#include <algorithm>
#include <vector>

#include "platform/console/arith.h"
#include "platform/console/strings.h"

namespace telbrix {

using platform::ErrorCode;
using platform::Memory;
using platform::OpenMode;

namespace {

constexpr int kPictureFile = 1;
// The file header (14 bytes) and the information header (40) that are read first.
constexpr size_t kHeaderBytes = 54;
constexpr int32_t kInfoHeaderSize = 40;
// The 16 palette entries of four bytes that the picture's colours are set from.
constexpr size_t kPaletteBytes = 64;
// The longest text the platform holds: the palette and each row are read into one.
constexpr int64_t kLongestText = 32767;
constexpr int kWhite = 15;
constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;

int32_t ReadLe32(const std::string& bytes, size_t at) {
  const auto b = [&bytes, at](size_t i) { return static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + i])); };
  return static_cast<int32_t>(b(0) | (b(1) << 8) | (b(2) << 16) | (b(3) << 24));
}

// Element k (1 to 13) of `BmpHeader`: the 32-bit value at file offset 2 + 4 x (k - 1).
int32_t HeaderElement(const std::string& header, int k) { return ReadLe32(header, 2 + 4 * static_cast<size_t>(k - 1)); }

}  // namespace

BmpViewer::BmpViewer(platform::Machine& machine)
    : machine_(machine), screen_(machine.screen()), console_(machine.console()), dos_(machine.dos()) {}

void BmpViewer::ConverterMain() {
  dos_.Close(kPictureFile);
  const std::vector<uint8_t> zeros(kSpriteBufferBytes, 0);
  machine_.memory().WriteBlock(Memory::Linear(kSpriteSegment, kSpriteOffset), zeros);
  screen_.SetMode(12);

  dos_.PrintListing("*.bmp");
  std::string picture_name = console_.InputText("Enter BMP >", false);

  screen_.Clear();
  screen_.FillBox(0, 0, kScreenWidth, kScreenHeight, kWhite);
  ShowBmp(picture_name);
  dos_.CloseAll();

  screen_.Locate(15, 1);
  CaptureIntoSpriteBuffer(0, 0, 31, 32);
  std::string clip_name = console_.InputText("Saved Filename >", false);
  dos_.SaveMemory(clip_name, kSpriteSegment, kSpriteOffset, kClipBytes);

  float x = 0;
  float y = 0;
  screen_.FillBox(0, 0, kScreenWidth, kScreenHeight, kWhite);
  ShowSpriteFile(x, y, clip_name);

  CaptureIntoSpriteBuffer(1, 0, 32, 32);
  dos_.SaveMemory(clip_name, kSpriteSegment, kSpriteOffset, kClipBytes);

  screen_.Clear();
  // The mode is already in force: selecting it again changes nothing.
  screen_.SetMode(12);
  screen_.FillBox(0, 0, kScreenWidth, kScreenHeight, kWhite);
  ShowSpriteFile(x, y, clip_name);

  machine_.keyboard().WaitKey();
  machine_.End(0);
}

void BmpViewer::Refuse(const char* message) {
  console_.PrintLine(message);
  machine_.End(0);
}

void BmpViewer::ShowBmp(std::string& name) {
  if (platform::TrimRight(platform::TrimLeft(name)).empty()) machine_.End(0);

  dos_.Open(name, OpenMode::kBinary, kPictureFile);
  if (dos_.Length(kPictureFile) == 0) {
    console_.PrintLine("File not found!");
    dos_.CloseAll();
    // Opening for byte access has created the file empty; an empty file of that name
    // that was there before goes too, as it always did (intended).
    dos_.Delete(name);
    machine_.End(0);
  }

  const std::string header = dos_.Get(kPictureFile, 0, kHeaderBytes);
  // A file too short for the two headers is no picture.
  if (header.size() < kHeaderBytes) Refuse("Not a valid *.BMP file!");
  if (header.compare(0, 2, "BM") != 0 || HeaderElement(header, 4) != kInfoHeaderSize) {
    Refuse("Not a valid *.BMP file!");
  }
  if (HeaderElement(header, 8) != 0) Refuse("This program will not diplay RLE encoded files");

  const int64_t width = HeaderElement(header, 5);
  const int64_t palette_length = static_cast<int64_t>(HeaderElement(header, 3)) - static_cast<int64_t>(kHeaderBytes);
  // A width of nothing, or rows or a palette too long for any text to hold, belong to
  // a damaged file, not a picture.
  const int64_t row_bytes = width > 0 ? (((width - 1) | 7) + 1) / 2 : 0;
  if (width <= 0 || row_bytes > kLongestText || palette_length > kLongestText) Refuse("Not a valid *.BMP file!");
  // A palette of fewer than 16 entries is read past its end, which fails.
  if (palette_length < static_cast<int64_t>(kPaletteBytes)) platform::Fail(ErrorCode::kIllegalFunctionCall);
  const std::string palette = dos_.Get(kPictureFile, 0, static_cast<size_t>(palette_length));
  if (palette.size() < kPaletteBytes) platform::Fail(ErrorCode::kIllegalFunctionCall);

  for (int e = 0; e < 16; ++e) {
    const int32_t blue = static_cast<uint8_t>(palette[4 * e]);
    const int32_t green = static_cast<uint8_t>(palette[4 * e + 1]);
    const int32_t red = static_cast<uint8_t>(palette[4 * e + 2]);
    // The DAC holds six bits a component.
    screen_.SetPalette(e, red / 4 + 256 * (green / 4) + 65536 * (blue / 4));
  }

  // The first row read, the picture's bottom one, lands at y = height, one row low, and
  // each pixel two places right, as the viewer always drew them (intended).
  int y = static_cast<int16_t>(static_cast<uint16_t>(HeaderElement(header, 6) & 0xFFFF));
  const int64_t pairs = width / 2;
  do {
    const std::string row = dos_.Get(kPictureFile, 0, static_cast<size_t>(row_bytes));
    const int64_t n = std::min<int64_t>(pairs, static_cast<int64_t>(row.size()));
    if (y < kScreenHeight) {
      // Pixels right of the screen are clipped anyway; they are not drawn one by one.
      const int64_t visible = std::min<int64_t>(n, kScreenWidth / 2);
      for (int64_t i = 1; i <= visible; ++i) {
        const uint8_t b = static_cast<uint8_t>(row[static_cast<size_t>(i - 1)]);
        const int x = static_cast<int>(2 * i);
        screen_.PSet(x + 1, y, b & 15);
        screen_.PSet(x, y, b / 16);
      }
    }
    --y;
    // Rows are read until the file ends; once they run above the screen none of the
    // rest can show, so reading stops there.
  } while (!dos_.Eof(kPictureFile) && y >= 0);
}

void BmpViewer::ShowSpriteFile(float& x, float& y, std::string& name) {
  dos_.LoadMemory(name, std::make_pair(kSpriteSegment, kSpriteOffset));
  std::vector<uint8_t> block(kSpriteBufferBytes);
  machine_.memory().ReadBlock(Memory::Linear(kSpriteSegment, kSpriteOffset), block);
  screen_.Put(platform::RoundToInteger(x), platform::RoundToInteger(y), block, platform::PutAction::kCopy);
}

void BmpViewer::CaptureIntoSpriteBuffer(int x1, int y1, int x2, int y2) {
  std::vector<uint8_t> block(kSpriteBufferBytes);
  machine_.memory().ReadBlock(Memory::Linear(kSpriteSegment, kSpriteOffset), block);
  screen_.Get(x1, y1, x2, y2, block);
  machine_.memory().WriteBlock(Memory::Linear(kSpriteSegment, kSpriteOffset), block);
}

}  // namespace telbrix
