#pragma once
// Host files that a run writes: PNG pictures, WAV sound, text.

#include <cstdint>
#include <fstream>
#include <span>
#include <string>
#include <string_view>

#include "platform/video/screen.h"

namespace platform::host {

// Writes a frame as an RGB PNG, one pixel per screen pixel; false on failure.
bool WritePng(const std::string& path, const Frame& frame);
// A 16-bit mono WAV file written as its samples come, so that nothing piles up in
// memory; the lengths in its header are filled in when it is finished.
class WavWriter {
 public:
  // Creates the file with its header; false when it cannot be made.
  bool Open(const std::string& path, uint32_t rate_hz);
  // Appends samples (nothing when the file is not open).
  void Write(std::span<const int16_t> samples);
  // Fills in the lengths and closes the file; false when anything could not be written.
  bool Finish();

 private:
  std::ofstream out_;
  uint32_t rate_hz_ = 0;
  uint64_t samples_ = 0;
};

// A text file written as its text comes: code page 437 bytes in, UTF-8 out.
class TextWriter {
 public:
  // Creates the file; false when it cannot be made.
  bool Open(const std::string& path);
  // Appends text (nothing when the file is not open).
  void Write(std::string_view cp437_text);
  // Closes the file; false when anything could not be written.
  bool Finish();

 private:
  std::ofstream out_;
};
// Writes text as it stands; false on failure.
bool WriteText(const std::string& path, const std::string& text);
// The text grid of the visible page: one UTF-8 line a row, trailing blanks dropped.
std::string ScreenText(const Screen& screen);

}  // namespace platform::host
