// The start-up and the frame loop: each frame stamps the text into the picture, enlarges
// the picture about a moving centre, smooths and dims it and shows it, until a key, a
// mouse button or a mouse movement ends the program.

#include "feedback/feedback.h"

#include <algorithm>
#include <cmath>

#include "platform/console/arith.h"

namespace feedback {

namespace {

// The program's own work, as compiled code of the period did it. The animation has no
// pacing of its own, so this is what sets its speed, and it places the two mouse reads
// of a frame apart. An operation is one load, store, add, table lookup or compare with
// its jump; a loop's step and its test are two.
//
// Step 2: each of the 32002 words stored as 0, with the loop's step and test.
constexpr uint64_t kClearOpsPerWord = 3;
// Step 3 on reals: the angle's sum, rounding, remainder and division.
constexpr uint64_t kAngleRealOps = 4;
// Step 4 on reals: for tx and for ty a cosine or sine, a product, a sum and a rounding.
constexpr uint64_t kTextPlaceRealOps = 2 * 4;
// Step 5 on reals: for zx and for zy a sine or cosine, a product and a sum.
constexpr uint64_t kZoomCentreRealOps = 2 * 3;
// Step 6, each of the 520 map entries: the loop variable made a real, the difference,
// the product, the sum and the rounding on reals; the store, the loop's step and test.
constexpr uint64_t kMapEntryRealOps = 5;
constexpr uint64_t kMapEntryOps = 3;
// Step 7, each target row: its row map entry and that row's offset looked up, the target
// row's offset looked up, the loop's step and test.
constexpr uint64_t kZoomOpsPerRow = 5;
// Step 7, each pixel: read into the row buffer (the column map entry, its sum with the
// row's offset, the load, the store, the loop's step and test: 6), then stored (the load,
// the store, the loop's step and test: 4).
constexpr uint64_t kZoomOpsPerPixel = 6 + 4;
// Step 8, each word: the load, the store, the loop's step and test.
constexpr uint64_t kCopyOpsPerWord = 4;
// Step 10, each pixel: the five loads, the four sums, the table lookup, the subtraction,
// the compare with 0, the store, the loop's step and test.
constexpr uint64_t kSmoothOpsPerPixel = 15;

// The circle of the text and the ellipse of the zoom centre, in pixels.
constexpr float kTextRadius = 50;
constexpr float kTextCentreX = 120;
constexpr float kTextCentreY = 90;
constexpr float kZoomRadiusX = 80;
constexpr float kZoomRadiusY = 50;
constexpr float kZoomCentreX = 160;
constexpr float kZoomCentreY = 100;

// What the smoothing takes from every fifth: the dimming.
constexpr int16_t kDimming = 2;

// The VGA's colour-table ports: the index written first, then three components an entry.
constexpr uint16_t kDacWriteIndexPort = 0x3C8;
constexpr uint16_t kDacDataPort = 0x3C9;

// The rounding of a real to an integer, halves to even, for the places and the maps.
int16_t Round(float value) { return platform::RoundToInteger(value); }

// A sine or cosine of a single, as a single.
float Sine(float radians) { return platform::StoreSingle(std::sin(static_cast<double>(radians))); }
float Cosine(float radians) { return platform::StoreSingle(std::cos(static_cast<double>(radians))); }

}  // namespace

Feedback::Feedback(platform::Machine& machine) : machine_(machine) {}

void Feedback::FeedbackMain() {
  StartUp();
  for (;;) RunFeedbackFrame();
}

void Feedback::StartUp() {
  std::fill(frame_buffer_.begin(), frame_buffer_.end(), uint8_t{0});
  std::fill(zoom_buffer_.begin(), zoom_buffer_.end(), uint8_t{0});
  BuildMouseCallStub();
  FillAverageTable();
  FillBitMaskTable();
  machine_.screen().SetMode(13);
  SetPalette();
  FillRowOffsetTable();
}

void Feedback::FillAverageTable() {
  for (int s = 0; s < kAverageEntries; ++s) average_table_[static_cast<size_t>(s)] = static_cast<int16_t>(s / 5);
}

void Feedback::FillRowOffsetTable() {
  for (int y = 0; y < kHeight; ++y) row_offset_table_[static_cast<size_t>(y)] = kWidth * y;
}

void Feedback::SetPalette() {
  // The index steps through the entries by itself, three components at a time; each
  // entry's green and blue are a quarter of its index, on the DAC's scale of 0 to 63.
  machine_.Out(kDacWriteIndexPort, 0);
  for (int i = 0; i <= 255; ++i) {
    machine_.Out(kDacDataPort, 0);
    machine_.Out(kDacDataPort, static_cast<uint8_t>(i / 4));
    machine_.Out(kDacDataPort, static_cast<uint8_t>(i / 4));
  }
}

void Feedback::SetWord(ImageBuffer& buffer, size_t word, int16_t value) {
  const auto bits = static_cast<uint16_t>(value);
  buffer[2 * word] = static_cast<uint8_t>(bits & 0xFF);
  buffer[2 * word + 1] = static_cast<uint8_t>(bits >> 8);
}

void Feedback::RunFeedbackFrame() {
  // Step 1: the reference position; this reading's buttons are not looked at.
  int16_t left = 0;
  int16_t right = 0;
  MouseState(left, right, reference_x_, reference_y_);

  StampAndEnlarge();

  // Step 9: only a movement made since step 1 is seen here.
  int16_t horizontal = 0;
  int16_t vertical = 0;
  MouseState(left, right, horizontal, vertical);
  if (left != 0 || right != 0 || horizontal != reference_x_ || vertical != reference_y_) machine_.End(0);

  SmoothFrame();
  ShowFrame();

  // Step 12.
  if (!machine_.keyboard().Poll().empty()) machine_.End(0);
}

void Feedback::StampAndEnlarge() {
  ClearZoomBuffer();
  AdvanceAngle();
  StampText();
  ComputeZoomMaps();
  ZoomFrame();
  CopyZoomBuffer();
}

void Feedback::ClearZoomBuffer() {
  std::fill(zoom_buffer_.begin(), zoom_buffer_.end(), uint8_t{0});
  machine_.ChargeWork(kBufferWords * kClearOpsPerWord);
}

void Feedback::AdvanceAngle() {
  angle_ = platform::Modulo(platform::AddSingle(angle_, kAngleStep), kAngleLimit);
  radians_ = platform::DivideSingle(angle_, 100);
  machine_.ChargeWork(0, kAngleRealOps);
}

void Feedback::StampText() {
  const float cosine = Cosine(radians_);
  const float sine = Sine(radians_);
  // The text runs on a circle of radius 50 about (120, 90), clockwise on the screen.
  text_x_ = Round(platform::AddSingle(platform::MultiplySingle(kTextRadius, cosine), kTextCentreX));
  text_y_ = Round(platform::AddSingle(platform::MultiplySingle(kTextRadius, sine), kTextCentreY));
  machine_.ChargeWork(0, kTextPlaceRealOps);
  DrawText(text_x_, text_y_, kStampText, kStampColour);
}

void Feedback::ComputeZoomMaps() {
  // The centre runs on an ellipse about the middle of the screen.
  zoom_x_ = platform::AddSingle(platform::MultiplySingle(kZoomRadiusX, Sine(radians_)), kZoomCentreX);
  zoom_y_ = platform::AddSingle(platform::MultiplySingle(kZoomRadiusY, Cosine(radians_)), kZoomCentreY);
  auto entry = [](int target, float centre) {
    const float from_centre = platform::SubtractSingle(static_cast<float>(target), centre);
    return Round(platform::AddSingle(platform::MultiplySingle(from_centre, kZoomFactor), centre));
  };
  for (int i = 0; i < kWidth; ++i) zoom_column_map_[static_cast<size_t>(i)] = entry(i, zoom_x_);
  for (int j = 0; j < kHeight; ++j) zoom_row_map_[static_cast<size_t>(j)] = entry(j, zoom_y_);
  machine_.ChargeWork((kWidth + kHeight) * kMapEntryOps, kZoomCentreRealOps + (kWidth + kHeight) * kMapEntryRealOps);
}

void Feedback::ZoomFrame() {
  for (int j = 0; j < kHeight; ++j) {
    const int32_t source_row =
        row_offset_table_[static_cast<size_t>(zoom_row_map_[static_cast<size_t>(j)])] + static_cast<int32_t>(kHeaderBytes);
    for (int i = 0; i < kWidth; ++i) {
      row_buffer_[static_cast<size_t>(i)] =
          frame_buffer_[static_cast<size_t>(source_row + zoom_column_map_[static_cast<size_t>(i)])];
    }
    const size_t target_row = static_cast<size_t>(row_offset_table_[static_cast<size_t>(j)]) + kHeaderBytes;
    std::copy(row_buffer_.begin(), row_buffer_.end(), zoom_buffer_.begin() + static_cast<std::ptrdiff_t>(target_row));
    machine_.ChargeWork(kZoomOpsPerRow + kWidth * kZoomOpsPerPixel);
  }
}

void Feedback::CopyZoomBuffer() {
  // The two header words of ZoomBuffer (both 0) come along; ShowFrame sets them again.
  std::copy(zoom_buffer_.begin(), zoom_buffer_.end(), frame_buffer_.begin());
  machine_.ChargeWork(kBufferWords * kCopyOpsPerWord);
}

void Feedback::SmoothFrame() {
  // Rows 1 to 198, the pixel bytes 320 to 63679, in place and in increasing order: the
  // pixels p - 1 and p - 320 already hold their new values, p + 1 and p + 320 their old
  // ones. Neighbours go by byte number, so a row's first pixel takes the last of the row
  // above as its left neighbour; intended.
  uint8_t* pixels = frame_buffer_.data() + kHeaderBytes;
  for (int y = 1; y <= kHeight - 2; ++y) {
    const int row_start = row_offset_table_[static_cast<size_t>(y)];
    for (int p = row_start; p < row_start + kWidth; ++p) {
      const int s = pixels[p] + pixels[p - 1] + pixels[p + 1] + pixels[p - kWidth] + pixels[p + kWidth];
      const int16_t value = static_cast<int16_t>(average_table_[static_cast<size_t>(s)] - kDimming);
      pixels[p] = static_cast<uint8_t>(value < 0 ? 0 : value);
    }
    machine_.ChargeWork(kWidth * kSmoothOpsPerPixel);
  }
}

void Feedback::ShowFrame() {
  SetWord(frame_buffer_, 0, kBlockWidthBits);
  SetWord(frame_buffer_, 1, kBlockHeight);
  machine_.screen().Put(0, 0, frame_buffer_, platform::PutAction::kCopy);
}

}  // namespace feedback
