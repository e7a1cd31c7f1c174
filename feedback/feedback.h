#pragma once
// feedback: a full-screen animation in mode 13. Every frame starts from the previous one:
// a short text is stamped into the picture, the picture is enlarged about a centre that
// moves on an ellipse, then smoothed and dimmed, and shown. A key, a mouse button or a
// mouse movement ends it. The program's module-level state is the members of Feedback;
// its routines carry the program's own names.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/machine/machine.h"

namespace feedback {

// The picture: mode 13, one byte a pixel.
inline constexpr int kWidth = 320;
inline constexpr int kHeight = 200;
inline constexpr int kPixels = kWidth * kHeight;

// FrameBuffer and ZoomBuffer: 32002 signed 16-bit words holding an ImageBlock of the
// whole screen. Word 0 is the width in bits (320 pixels of 8 bits), word 1 the height;
// the pixel bytes follow row by row from the top, so pixel (x, y) is byte
// 4 + 320y + x.
inline constexpr size_t kBufferWords = 32002;
inline constexpr size_t kBufferBytes = 2 * kBufferWords;
inline constexpr size_t kHeaderBytes = 4;
inline constexpr int16_t kBlockWidthBits = kWidth * 8;
inline constexpr int16_t kBlockHeight = kHeight;
using ImageBuffer = std::vector<uint8_t>;

// AverageTable covers every sum of five pixel values and a little more.
inline constexpr int kAverageEntries = 1281;
// MouseCallStub's length in bytes.
inline constexpr size_t kStubBytes = 57;
// The angle runs in hundredths of a radian and repeats every 157 frames.
inline constexpr int kAngleStep = 4;
inline constexpr int kAngleLimit = 628;
inline constexpr int kAngles = kAngleLimit / kAngleStep;

// The stamped text and its colour, the brightest of the palette.
inline constexpr const char* kStampText = "T-OS 2004";
inline constexpr int16_t kStampColour = 255;
// DrawText's characters: 16 pixels apart, each 9 rows tall.
inline constexpr int kCharacterWidth = 16;
inline constexpr int kCharacterHeight = 9;

// The enlargement: every target pixel takes its source at this fraction of its distance
// from the zoom centre.
inline constexpr float kZoomFactor = 0.85f;

class Feedback {
 public:
  explicit Feedback(platform::Machine& machine);

  // --- The program ---
  // The main routine: the start-up, then the frame loop, which only its exit tests end.
  [[noreturn]] void FeedbackMain();
  // The start-up: the buffers, the mouse routine, the tables, mode 13 and the palette.
  void StartUp();
  // One pass of the frame loop (steps 1 to 12); ends the program on a key, a button or a
  // mouse movement.
  void RunFeedbackFrame();

  // Steps 2 to 8, between the frame's two mouse reads: the text stamped into the picture
  // and the picture enlarged into ZoomBuffer and copied back.
  void StampAndEnlarge();

  // --- The steps of a frame that change the picture, in order ---
  // Step 2: every byte of ZoomBuffer becomes 0.
  void ClearZoomBuffer();
  // Step 3: the angle moves on by 4 hundredths of a radian, modulo 628.
  void AdvanceAngle();
  // Step 4: the text stamped into FrameBuffer on its circle about (120, 90).
  void StampText();
  // Steps 5 and 6: the zoom centre on its ellipse and the two maps about it.
  void ComputeZoomMaps();
  // Step 7: ZoomBuffer made from FrameBuffer through the maps.
  void ZoomFrame();
  // Step 8: all 32002 words of ZoomBuffer copied into FrameBuffer, header included.
  void CopyZoomBuffer();
  // Step 10: FrameBuffer's rows 1 to 198 smoothed and dimmed in place.
  void SmoothFrame();
  // Step 11: FrameBuffer's header set again and the block put on the screen at (0, 0).
  void ShowFrame();

  // --- The mouse module ---
  // Builds MouseCallStub from its table of hexadecimal texts.
  void BuildMouseCallStub();
  // Calls the mouse driver through MouseCallStub with AX, BX, CX and DX; the four
  // variables come back holding the registers as the driver left them.
  void MouseCall(int16_t& ax, int16_t& bx, int16_t& cx, int16_t& dx);
  // Function 3: each button -1 when down and 0 when up, and the position in the
  // driver's own units.
  void MouseState(int16_t& left, int16_t& right, int16_t& horizontal, int16_t& vertical);
  // Function 0: the AX that the driver returns (non-zero when a driver is installed).
  int16_t MouseReset();
  // Functions 1 and 2: show and hide the driver's pointer.
  void MouseShow();
  void MouseHide();
  // Function 4: moves the pointer.
  void MouseSetPos(int16_t& horizontal, int16_t& vertical);
  // Functions 7 and 8: the horizontal, then the vertical range of the pointer.
  void MouseSetRange(int16_t& min_horizontal, int16_t& min_vertical, int16_t& max_horizontal,
                     int16_t& max_vertical);

  // --- Text stamping ---
  // Stamps the text into FrameBuffer's pixels with its top-left corner at (x, y): each
  // set bit of the ROM font a dot of 2 x 2 pixels, dots 2 pixels apart across and 1 pixel
  // apart down, characters 16 pixels apart. Only set bits are written. It does not clip:
  // the caller keeps the text inside the picture.
  void DrawText(const int16_t& x, const int16_t& y, const std::string& text, const int16_t& colour);

  // --- What the routines work on ---
  const ImageBuffer& frame_buffer() const { return frame_buffer_; }
  ImageBuffer& frame_buffer() { return frame_buffer_; }
  const ImageBuffer& zoom_buffer() const { return zoom_buffer_; }
  // The pixel bytes of FrameBuffer, numbered from 0 (pixel (x, y) is 320y + x).
  uint8_t& FramePixel(int p) { return frame_buffer_[kHeaderBytes + static_cast<size_t>(p)]; }
  uint8_t FramePixel(int p) const { return frame_buffer_[kHeaderBytes + static_cast<size_t>(p)]; }
  const std::array<int16_t, kWidth>& zoom_column_map() const { return zoom_column_map_; }
  const std::array<int16_t, kHeight>& zoom_row_map() const { return zoom_row_map_; }
  const std::array<int16_t, kAverageEntries>& average_table() const { return average_table_; }
  const std::array<int32_t, kHeight>& row_offset_table() const { return row_offset_table_; }
  const std::array<int16_t, 8>& bit_mask_table() const { return bit_mask_table_; }
  const std::string& mouse_call_stub() const { return mouse_call_stub_; }
  float angle() const { return angle_; }
  int16_t text_x() const { return text_x_; }
  int16_t text_y() const { return text_y_; }
  float zoom_x() const { return zoom_x_; }
  float zoom_y() const { return zoom_y_; }

 private:
  // Fills AverageTable, BitMaskTable and RowOffsetTable.
  void FillAverageTable();
  void FillBitMaskTable();
  void FillRowOffsetTable();
  // Sets the 256 palette entries through the DAC's ports: a ramp from black to cyan.
  void SetPalette();
  // Calls the driver with AX = function, BX = 0 and CX and DX; gives the returned AX.
  int16_t MouseFunction(int16_t function, int16_t cx = 0, int16_t dx = 0);
  // Sets a word of an ImageBuffer, low byte first.
  static void SetWord(ImageBuffer& buffer, size_t word, int16_t value);

  platform::Machine& machine_;

  ImageBuffer frame_buffer_ = ImageBuffer(kBufferBytes, 0);
  ImageBuffer zoom_buffer_ = ImageBuffer(kBufferBytes, 0);
  std::array<int16_t, kWidth> zoom_column_map_{};
  std::array<int16_t, kHeight> zoom_row_map_{};
  std::array<int16_t, kAverageEntries> average_table_{};
  std::array<int32_t, kHeight> row_offset_table_{};
  std::array<int16_t, 8> bit_mask_table_{};
  // The zoom's row buffer: one target row read before it is stored.
  std::array<uint8_t, kWidth> row_buffer_{};
  // The machine code through which the driver is called, held in a text.
  std::string mouse_call_stub_;

  // The angle in hundredths of a radian, and in radians.
  float angle_ = 0;
  float radians_ = 0;
  int16_t text_x_ = 0;
  int16_t text_y_ = 0;
  float zoom_x_ = 0;
  float zoom_y_ = 0;
  // The mouse position read at the start of the frame.
  int16_t reference_x_ = 0;
  int16_t reference_y_ = 0;
};

}  // namespace feedback
